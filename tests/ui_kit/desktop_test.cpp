// The desktop's file prompt and file manager, asked over D-Bus, here of
// stand-ins on a private session bus.
#include "ui/kit/desktop.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "support/desktop_stand_ins.h"

namespace tolva::kit {
namespace {

using test::DesktopStandIns;

class DesktopServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // instance() hands every test the same object, so it is reset before each test rather than
    // created anew.
    desktop.reset();
    if (!desktop.available()) GTEST_SKIP() << "no dbus-daemon here";
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    window->show();
  }

  // Opens a prompt that records every answer it gets.
  void prompt() {
    // Every answer is appended, so a size above one would reveal a second delivery.
    open_file_prompt(window.get(), "Import",
                     [this](const QString& path) { chosen.push_back(path); });
  }

  DesktopStandIns& desktop = DesktopStandIns::instance();
  std::unique_ptr<QWidget> window;
  QStringList chosen;
};

TEST_F(DesktopServices, ThePromptAsksForOneFileWithoutWaitingAndHandsOverTheChosenPath) {
  // A 10 ms timer counts ticks; ticks that go on while the prompt is pending show that
  // open_file_prompt returned without a blocking wait.
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(10);

  prompt();
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.prompts.size() == 1; }, 5000));
  const DesktopStandIns::Prompt& asked = desktop.prompts.front();
  EXPECT_EQ(asked.title, "Import");
  // The request asks for one existing file, not several and not a folder, and carries a non-empty
  // handle token.
  EXPECT_EQ(asked.options.value("accept_label").toString(), "Import");
  EXPECT_EQ(asked.options.value("multiple").toBool(), false);
  EXPECT_EQ(asked.options.value("directory").toBool(), false);
  EXPECT_FALSE(asked.options.value("handle_token").toString().isEmpty());

  // The event loop goes on while the prompt is open.
  const int before = ticks;
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > before + 2; }, 5000));
  EXPECT_TRUE(chosen.isEmpty());

  // Code 0 with two URIs: only the first is handed over, turned from a file URL into a local path,
  // so %20 becomes a space.
  desktop.respond(0, {"file:///tmp/with%20space/tracker.db", "file:///tmp/second.db"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !chosen.isEmpty(); }, 5000));
  EXPECT_EQ(chosen, QStringList{"/tmp/with space/tracker.db"});
  // One answer only.
  desktop.respond(0, {"file:///tmp/again.db"});
  // Waiting for the bus to settle before counting means a second delivery would already have
  // arrived.
  ASSERT_TRUE(desktop.settle());
  EXPECT_EQ(chosen.size(), 1);
}

TEST_F(DesktopServices, ACancelledOrFailedPromptOrOneWithoutAFileHandsNothingOver) {
  // Non-zero codes, and code 0 with no URIs, all hand nothing over. prompts is cleared each round
  // so the next wait sees only its own request.
  for (uint code : {1u, 2u, 0u}) {
    prompt();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.prompts.empty(); }, 5000));
    desktop.respond(code);  // 0 without uris: nothing chosen
    ASSERT_TRUE(desktop.settle());
    EXPECT_TRUE(chosen.isEmpty()) << code;
    desktop.prompts.clear();
  }
  desktop.answer = DesktopStandIns::Answer::Cancel;
  prompt();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.prompts.empty(); }, 5000));
  ASSERT_TRUE(desktop.settle());
  EXPECT_TRUE(chosen.isEmpty());
  EXPECT_EQ(window->findChild<QFileDialog*>(), nullptr);
}

TEST_F(DesktopServices, AnAnswerAfterTheWindowIsGoneDoesNothing) {
  prompt();
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.prompts.size() == 1; }, 5000));
  // The window is destroyed before the response, and the callback must not run.
  window.reset();
  desktop.respond(0, {"file:///tmp/late.db"});
  ASSERT_TRUE(desktop.settle());
  EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(DesktopServices, WithoutAPortalQtsOwnDialogOpensWithoutBlocking) {
  // With the portal unavailable, open_file_prompt falls back to a window-modal QFileDialog named
  // "file-prompt" that has the same title and accept label.
  desktop.answer = DesktopStandIns::Answer::Unavailable;
  prompt();
  QFileDialog* dialog = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (dialog = window->findChild<QFileDialog*>("file-prompt")) != nullptr; }, 5000));
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  EXPECT_EQ(dialog->windowTitle(), "Import");
  EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Import");
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  // The QPointer becomes null once the dialog is deleted, which shows that rejecting it disposes
  // of it.
  const QPointer<QFileDialog> rejected(dialog);
  dialog->reject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return rejected.isNull(); }, 5000));
  EXPECT_TRUE(chosen.isEmpty());

  prompt();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return (dialog = window->findChild<QFileDialog*>("file-prompt")) != nullptr; }, 5000));
  // Emitting fileSelected directly stands in for a user's choice. The path reaches the callback
  // synchronously, so no wait comes before the check.
  emit dialog->fileSelected("/tmp/picked.db");
  EXPECT_EQ(chosen, QStringList{"/tmp/picked.db"});
  dialog->reject();
}

TEST_F(DesktopServices, RevealAsksTheFileManagerToShowTheFileByItsUri) {
  // The space in the path becomes %20 in the file URI, and the startup id is empty.
  reveal_in_file_manager("/tmp/a folder/tolva.db");
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.shown_items.size() == 1; }, 5000));
  EXPECT_EQ(desktop.shown_items.front(), QStringList{"file:///tmp/a%20folder/tolva.db"});
  EXPECT_EQ(desktop.startup_ids.front(), "");
}

TEST_F(DesktopServices, WithoutAFileManagerTheFolderOpensAsAUrl) {
  // With no file manager, the parent folder is opened as a URL through FolderOpener, and the
  // not-shown callback stays unused.
  desktop.set_file_manager(false);
  test::FolderOpener opener;
  QStringList not_shown;
  reveal_in_file_manager("/tmp/a folder/tolva.db",
                         [&](const QString& folder) { not_shown << folder; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.opened.empty(); }, 5000));
  EXPECT_EQ(opener.opened, std::vector<QUrl>{QUrl::fromLocalFile("/tmp/a folder")});
  ASSERT_TRUE(desktop.settle());
  EXPECT_TRUE(not_shown.isEmpty());
  EXPECT_TRUE(desktop.shown_items.empty());
}

TEST_F(DesktopServices, WhenNothingOpensTheFolderItIsHandedBackOnce) {
  desktop.set_file_manager(false);
  QStringList not_shown;
  // Without the file manager or an opener, the callback gets the parent folder's path. Settling
  // before the comparison proves it arrives once.
  reveal_in_file_manager("/tmp/a folder/tolva.db",
                         [&](const QString& folder) { not_shown << folder; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !not_shown.isEmpty(); }, 5000));
  ASSERT_TRUE(desktop.settle());
  EXPECT_EQ(not_shown, QStringList{"/tmp/a folder"});
}

TEST_F(DesktopServices, AFileManagerThatTakesTheCallLeavesNothingToHandBack) {
  QStringList not_shown;
  // When the file manager takes the call, the fallback callback is never called.
  reveal_in_file_manager("/tmp/tolva.db", [&](const QString& folder) { not_shown << folder; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.shown_items.size() == 1; }, 5000));
  ASSERT_TRUE(desktop.settle());
  EXPECT_TRUE(not_shown.isEmpty());
}

}  // namespace
}  // namespace tolva::kit
