// A database that cannot be written: the main window says so once, as it
// opens, naming the file; each change that fails still says so as well.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <memory>

#include "i18n/i18n.h"
#include "store/database.h"
#include "support/main_window_fixture.h"
#include "tracker/tracker.h"
#include "ui/kit/toast.h"

namespace tolva {
namespace {

class ReadOnlyStart : public test::MainWindowFixture {
 protected:
  // The Tracker on a connection that can only read the fixture's file: what
  // SQLite opens where the file's mode or its file system forbids writing.
  void open_read_only(Language language = Language::En) {
    subscription.reset();
    tracker.reset();
    TrackerClock clock{[this] { return now; }, [this] { return zone; }};
    SettingsValues settings;
    settings.language = language;
    tracker = std::make_unique<Tracker>(Connection(db_path.string(), SQLite::OPEN_READONLY),
                                        settings, clock);
    ASSERT_TRUE(tracker->reload().ok());
    apply_language(language);
  }
  QString warning() const {
    return QString::fromStdString(
        translate_key("error.read_only_database", {{"path", db_path.string()}}));
  }
};

TEST_F(ReadOnlyStart, AFileThatCannotBeWrittenIsNamedOnceAsTheWindowOpens) {
  ASSERT_NO_FATAL_FAILURE(open_read_only());
  ASSERT_NO_FATAL_FAILURE(open_window());
  ASSERT_EQ(toasts(), QStringList{warning()});
  EXPECT_EQ(toast_widgets().front()->kind(), kit::ToastKind::Error);
  EXPECT_TRUE(warning().contains(QString::fromStdString(db_path.string())));
  // A change still fails with its own notification; the warning is not said again.
  dismiss_toasts();
  shell->toggle_sidebar();
  test::settle();
  ASSERT_EQ(toasts().size(), 1);
  EXPECT_NE(toasts().front(), warning());
  EXPECT_FALSE(tracker->settings.sidebar_collapsed);
}

TEST_F(ReadOnlyStart, TheWarningIsInTheLanguageOfTheSettings) {
  ASSERT_NO_FATAL_FAILURE(open_read_only(Language::De));
  ASSERT_NO_FATAL_FAILURE(open_window());
  EXPECT_EQ(toasts(), QStringList{warning()});
  EXPECT_NE(warning().toStdString(), translate_key("error.read_only_database"))
      << "the path is filled in";
  EXPECT_TRUE(warning().startsWith("Die Datenbank ")) << warning().toStdString();
}

TEST_F(ReadOnlyStart, AFileThatCanBeWrittenOpensWithoutAWord) {
  ASSERT_NO_FATAL_FAILURE(open_window());
  EXPECT_EQ(toasts(), QStringList{});
}

}  // namespace
}  // namespace tolva
