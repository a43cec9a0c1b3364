// What a screen reader hears of the kit's messages: notifications and alert
// lines read as notifications named by their text, and say so as they appear;
// lasting lines and statuses speak their news once.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include "support/access_events.h"
#include "support/drive.h"
#include "ui/kit/alert.h"
#include "ui/kit/announce.h"
#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"
#include "ui_kit/kit_window.h"

namespace tolva::kit {
namespace {

class MessagesTest : public test_window::KitWindowTest {
 protected:
  static QAccessibleInterface* face(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

  test::AccessEvents heard;
};

TEST_F(MessagesTest, ANotificationIsSpokenAsItAppears) {
  Toast* error = root->push_notification(ToastKind::Error, "Couldn't save: disk full");
  Toast* done = root->push_notification(ToastKind::Success, "Saved");
  test::settle();
  ASSERT_TRUE(error && done);
  EXPECT_EQ(heard.alerts_of(error), QStringList{"Couldn't save: disk full"});
  EXPECT_EQ(heard.alerts_of(done), QStringList{"Saved"});
  for (Toast* t : {error, done}) {
    EXPECT_EQ(face(t)->role(), QAccessible::Notification);
    EXPECT_EQ(face(t)->text(QAccessible::Name), t->message());
  }
  // A path in the message reads as the message, without the marks that let it wrap.
  const QString path = "/home/anna/my-data/tolva";
  Toast* named = root->push_notification(ToastKind::Error, "The folder is " + path, path);
  test::settle();
  EXPECT_EQ(heard.alerts_of(named), QStringList{"The folder is " + path});
}

TEST_F(MessagesTest, AnAlertLineIsSpokenWhenShownAndWhenItSaysSomethingNew) {
  auto* line = new Alert(AlertKind::Error, "icons/circle-x.svg", QString(), window);
  line->hide();
  line->set_text("Pick a date and a time");
  EXPECT_TRUE(heard.heard().empty()) << "a hidden line says nothing";
  line->show();
  EXPECT_EQ(heard.alerts_of(line), QStringList{"Pick a date and a time"});
  EXPECT_EQ(face(line)->role(), QAccessible::Notification);

  // A new text while it shows: spoken, also where only "showing" reaches the reader.
  heard.clear();
  line->set_text("The end lies before the start");
  EXPECT_EQ(heard.alerts_of(line), QStringList{"The end lies before the start"});
  ASSERT_FALSE(heard.heard().empty());
  EXPECT_EQ(heard.heard().front().type, QAccessible::ObjectShow);
  // The same text once more is no news; announce() says it again.
  heard.clear();
  line->set_text("The end lies before the start");
  EXPECT_TRUE(heard.heard().empty());
  announce(line);
  EXPECT_EQ(heard.alerts_of(line), QStringList{"The end lies before the start"});
}

// A lasting line, on a page that is hidden and shown again.
TEST_F(MessagesTest, ALastingLineIsSpokenOnceAsItAppearsAndOnItsNews) {
  auto* page = new QWidget(window);
  page->setGeometry(0, 0, 400, 200);
  page->show();
  auto* line = new Alert(AlertKind::Info, "icons/info.svg", QString(), page, Speech::Once);
  line->hide();
  line->set_text("This note is shown as stored");
  QObject* news = test::AccessEvents::news_of(line);
  auto spoken = [&] { return heard.alerts_of(news); };
  auto show_page_again = [&] {
    page->hide();
    page->show();
    test::settle();
  };
  EXPECT_NE(face(line)->role(), QAccessible::Notification);
  EXPECT_EQ(face(news)->role(), QAccessible::Notification);

  line->show();
  EXPECT_EQ(spoken(), QStringList{"This note is shown as stored"});
  EXPECT_EQ(face(news)->text(QAccessible::Name), line->text());
  // Not as its page, or its window, comes back; a new text is no news.
  show_page_again();
  window->setWindowState(Qt::WindowMinimized);
  test::settle();
  window->setWindowState(Qt::WindowNoState);
  test::settle();
  ASSERT_TRUE(line->isVisible());
  line->set_text("Diese Notiz wird gezeigt, wie sie gespeichert ist");
  EXPECT_EQ(spoken().size(), 1);
  // Its owner's news: now while in sight, else as it next comes into sight.
  announce(line);
  EXPECT_EQ(spoken().size(), 2);
  EXPECT_EQ(spoken().back(), line->text());
  page->hide();
  announce(line);
  EXPECT_EQ(spoken().size(), 2);
  page->show();
  EXPECT_EQ(spoken().size(), 3);
  show_page_again();
  EXPECT_EQ(spoken().size(), 3);
  // Gone and back: it appears again.
  line->hide();
  line->show();
  EXPECT_EQ(spoken().size(), 4);
  // A hidden line has no news.
  line->hide();
  announce(line);
  EXPECT_EQ(spoken().size(), 4);
}

TEST_F(MessagesTest, AStatusIsSpokenOnlyOnItsNewsWhileInSight) {
  auto* page = new QWidget(window);
  page->setGeometry(0, 0, 400, 200);
  page->show();
  auto* status = new QLabel("Not checked yet", page);
  make_announced(status, Speech::OnChange);
  status->setAccessibleName(status->text());
  status->show();
  QObject* news = test::AccessEvents::news_of(status);
  test::settle();
  EXPECT_TRUE(heard.heard().empty()) << "a status says nothing as it appears";
  status->setAccessibleName("Checking\u2026");
  announce(status);
  EXPECT_EQ(heard.alerts_of(news), QStringList{"Checking\u2026"});
  status->setAccessibleName("You're up to date");
  announce(status);
  EXPECT_EQ(heard.alerts_of(news), (QStringList{"Checking\u2026", "You're up to date"}));
  // Out of sight, its news is not kept for later; its page shown again says nothing.
  page->hide();
  announce(status);
  page->show();
  test::settle();
  EXPECT_EQ(heard.alerts_of(news).size(), 2);
}

}  // namespace
}  // namespace tolva::kit
