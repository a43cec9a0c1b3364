// tolva-shots: opens the main window on a database under Qt's offscreen
// platform and writes PNG screenshots of every page, light and dark, in
// English, German, French and Spanish, for review without a display. Not part of the application;
// it writes nothing to the database.
//
//   tolva-shots --db FILE --out DIR [--scale N] [--width PX] [--now UNIX_SECONDS]
//               [--screen CMD]
//
// --now fixes the clock the pages read (running times, today, the week), so
// two runs on the same database give the same pictures.
//
// --width sets the window's width for every shot (default 1180); a width
// under the window's minimum lowers the minimum for the run, to show what a
// desktop that ignores it would show.
//
// With --screen the window shows on the session's own display instead, and
// each picture of the window is taken by running CMD with the file to write
// (a screenshot of the whole screen, so the window's frame is in it).
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include "i18n/i18n.h"
#include "store/database.h"
#include "store/store_error.h"
#include "tracker/settings.h"
#include "tracker/tracker.h"
#include "ui/kit/dialog.h"
#include "ui/kit/kit.h"
#include "ui/kit/popover.h"
#include "ui/kit/theme.h"
#include "ui/kit/toggle_group.h"
#include "ui/kit/window_root.h"
#include "ui/reports/reports_view.h"
#include "ui/shell/main_window.h"
#include "ui/shell/shell.h"
#include "ui/updates/updates.h"

namespace {

using namespace tolva;

int usage() {
  std::fprintf(
      stderr,
      "usage: tolva-shots --db FILE --out DIR [--scale N] [--width PX] [--now UNIX_SECONDS] "
      "[--screen CMD]\n");
  return 2;
}

void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

QString g_screen;

bool save(QWidget* w, const QString& path) {
  settle();
  bool ok;
  if (g_screen.isEmpty()) {
    ok = w->grab().save(path, "PNG");
  } else {
    // Time for the compositor to show the last frame.
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    ok = QProcess::execute(g_screen, {path}) == 0;
  }
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toStdString().c_str());
  return ok;
}

// A widget taller than the window (a page's whole scrolling content), on the
// theme's background.
bool save_whole(QWidget* w, const QString& path) {
  settle();
  const QPixmap content = w->grab();
  QPixmap pixmap(content.size());
  pixmap.setDevicePixelRatio(content.devicePixelRatio());
  pixmap.fill(kit::palette().background);
  QPainter(&pixmap).drawPixmap(0, 0, content);
  const bool ok = pixmap.save(path, "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toStdString().c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string db_path;
  std::string out_dir;
  std::string scale = "1";
  int width = 0;
  std::optional<int64_t> fixed_now;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string_view a = argv[i];
    std::string_view v = argv[i + 1];
    if (a == "--db") {
      db_path = v;
    } else if (a == "--out") {
      out_dir = v;
    } else if (a == "--scale") {
      scale = v;
    } else if (a == "--width") {
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), width);
      if (ec != std::errc() || end != v.data() + v.size() || width < 1) return usage();
    } else if (a == "--now") {
      int64_t now = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), now);
      if (ec != std::errc() || end != v.data() + v.size()) return usage();
      fixed_now = now;
    } else if (a == "--screen") {
      g_screen = QString::fromLocal8Bit(argv[i + 1]);
    } else {
      return usage();
    }
  }
  if (db_path.empty() || out_dir.empty() || argc % 2 == 0) return usage();

  // No real display unless asked for.
  if (g_screen.isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(scale));

  auto opened = open_database(db_path);
  if (!opened) {
    std::fprintf(stderr, "Cannot open the database %s: %s\n", db_path.c_str(),
                 fmt_store_error(opened.error()).c_str());
    return 1;
  }
  auto settings = load_settings(*opened);
  if (!settings) return 1;
  TrackerClock clock;
  if (fixed_now) clock.now = [now = *fixed_now] { return now; };
  Tracker tracker(std::move(opened).value(), *settings, clock);
  if (!tracker.reload()) return 1;

  QApplication app(argc, argv);
  kit::init(app);
  std::filesystem::create_directories(out_dir);
  const QString out = QString::fromStdString(out_dir);

  // A known update, so the sidebar's button and the confirmation show.
  Updates known_update;
  Updates* updates = &known_update;
  Update update;
  update.version = "1.2.0";
  update.notes = "Faster start-up.\nThe week notes keep blank lines & <tags> as typed.";
  updates->apply_check_result(std::optional<Update>(update), false);

  MainWindowOptions options;
  options.bounds = main_window_bounds(std::nullopt);
  options.icon = application_icon();
  std::unique_ptr<MainWindow> window = open_main_window(options, tracker, *updates);
  MainWindow* w = window.get();
  if (width > 0) {
    w->setMinimumWidth(std::min(width, w->minimumWidth()));
    w->resize(width, w->height());
  }
  w->show();
  Shell* shell = w->shell();
  const bool collapsed = tracker.settings.sidebar_collapsed;

  const struct {
    Page page;
    const char* name;
  } pages[] = {{Page::Today, "today"},
               {Page::Reports, "reports"},
               {Page::Projects, "projects"},
               {Page::Settings, "settings"}};
  const struct {
    Language language;
    const char* code;
  } languages[] = {
      {Language::En, "en"}, {Language::De, "de"}, {Language::Fr, "fr"}, {Language::Es, "es"}};
  const struct {
    kit::ThemeChoice theme;
    const char* name;
  } themes[] = {{kit::ThemeChoice::Light, "light"}, {kit::ThemeChoice::Dark, "dark"}};

  bool ok = true;
  for (const auto& language : languages) {
    apply_language(language.language);
    for (const auto& theme : themes) {
      kit::Theme::instance().apply(theme.theme);
      // Changes held in memory only; the database is not written.
      tracker.settings.sidebar_collapsed = collapsed;
      tracker.notify();
      for (const auto& page : pages) {
        shell->select_page(page.page);
        ok &= save(w, QString("%1/%2-%3-%4.png").arg(out, page.name, language.code, theme.name));
        // The Projects page's second tab.
        auto* tabs = page.page == Page::Projects ? w->findChild<kit::ToggleGroup*>("projects-view")
                                                 : nullptr;
        // The colour popup of the first task, opened from its dot.
        if (page.page == Page::Projects) {
          const auto dots =
              w->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^dot-\\d+$")));
          if (!dots.isEmpty()) {
            dots.front()->click();
            settle();
            auto* picker = dots.front()->findChild<kit::Popover*>();
            if (picker && picker->is_open()) {
              ok &= save(
                  picker,
                  QString("%1/projects-colours-%2-%3.png").arg(out, language.code, theme.name));
              picker->close();
              settle();
            }
          }
        }
        if (tabs && tabs->count() == 2) {
          tabs->toggle(1)->click();
          ok &= save(w,
                     QString("%1/projects-archived-%2-%3.png").arg(out, language.code, theme.name));
          tabs->toggle(0)->click();
          settle();
        }
      }
      // The Reports and Projects pages narrow (the window's least width),
      // and Reports on a week without entries (four weeks ahead).
      const QSize size = w->size();
      w->resize(w->minimumWidth(), size.height());
      shell->select_page(Page::Projects);
      ok &= save(w, QString("%1/projects-narrow-%2-%3.png").arg(out, language.code, theme.name));
      shell->select_page(Page::Reports);
      ok &= save(w, QString("%1/reports-narrow-%2-%3.png").arg(out, language.code, theme.name));
      w->resize(size);
      auto* reports = shell->findChild<ReportsView*>("reports-page");
      for (int i = 0; i < 4; ++i) reports->go_to_next_week();
      ok &= save(w, QString("%1/reports-empty-%2-%3.png").arg(out, language.code, theme.name));
      reports->go_to_this_week();
      // The whole Settings column, with the update known and without.
      shell->select_page(Page::Settings);
      if (QWidget* content = w->findChild<QWidget*>("settings-content")) {
        ok &= save_whole(content,
                         QString("%1/settings-full-%2-%3.png").arg(out, language.code, theme.name));
        updates->apply_check_result(std::optional<Update>{}, false);
        ok &= save_whole(
            content,
            QString("%1/settings-full-noupdate-%2-%3.png").arg(out, language.code, theme.name));
        updates->apply_check_result(std::optional<Update>(update), false);
      }
      shell->select_page(Page::Today);
      tracker.settings.sidebar_collapsed = !collapsed;
      tracker.notify();
      ok &= save(w, QString("%1/sidebar-%2-%3-%4.png")
                        .arg(out, collapsed ? "expanded" : "collapsed", language.code, theme.name));
      tracker.settings.sidebar_collapsed = collapsed;
      tracker.notify();

      if (kit::Dialog* dialog = [&]() -> kit::Dialog* {
            shell->show_update_dialog();
            return w->root()->topmost();
          }()) {
        settle();
        ok &=
            save(dialog, QString("%1/update-dialog-%2-%3.png").arg(out, language.code, theme.name));
        w->root()->close_topmost();
        settle();
      }
    }
  }
  window.reset();
  return ok ? 0 : 1;
}
