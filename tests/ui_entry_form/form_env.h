#pragma once
// One QApplication for the test binary with the kit set up, a fixed zone,
// and a Tracker on a real database file with a fixed now.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "i18n/i18n.h"
#include "store/database.h"
#include "tracker/tracker.h"
#include "ui/kit/kit.h"

namespace tolva::test {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The display-less platform and the fixed zone, also when run by hand.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TZ", "Europe/Berlin", 0);
    static int argc = 1;
    static char name[] = "tolva-test";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
    kit::init(*app_);
    kit::Theme::instance().apply(kit::ThemeChoice::Light);
    apply_language(Language::En);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

inline const bool qt_environment_registered =
    (::testing::AddGlobalTestEnvironment(new QtEnvironment), true);

inline const date::time_zone* berlin() { return date::locate_zone("Europe/Berlin"); }

// The instant of a Berlin wall-clock time; the earlier one when it occurs twice.
inline int64_t berlin_ts(int y, unsigned m, unsigned d, int h, int mi, int s = 0) {
  const auto local = date::local_days{date::year{y} / m / d} + std::chrono::hours{h} +
                     std::chrono::minutes{mi} + std::chrono::seconds{s};
  return berlin()->to_sys(local, date::choose::earliest).time_since_epoch().count();
}

inline LocalDate ymd(int y, unsigned m, unsigned d) { return date::year{y} / m / d; }

// A main window with the kit's root and a Tracker in Berlin at a fixed now.
class FormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    apply_language(Language::En);
    std::string tmpl = (std::filesystem::temp_directory_path() / "tolva-form-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    auto db = open_database(dir / "tolva" / "tolva.db");
    ASSERT_TRUE(db.ok());
    TrackerClock clock;
    clock.now = [this] { return now; };
    clock.zone = [] { return berlin(); };
    tracker = std::make_unique<Tracker>(std::move(db).value(), SettingsValues{}, clock);
    ASSERT_TRUE(tracker->reload().ok());
    window = new QWidget();
    window->resize(1000, 700);
    root = new kit::WindowRoot(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }

  void TearDown() override {
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tracker.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    apply_language(Language::En);
  }

  int64_t scalar(const std::string& sql) {
    SQLite::Statement s(tracker->connection, sql);
    if (!s.executeStep() || s.getColumn(0).isNull()) return -1;
    return s.getColumn(0).getInt64();
  }

  std::filesystem::path dir;
  int64_t now = 0;
  std::unique_ptr<Tracker> tracker;
  QWidget* window = nullptr;
  kit::WindowRoot* root = nullptr;
};

}  // namespace tolva::test
