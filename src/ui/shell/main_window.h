#pragma once
// The application's launch and its one main window.
#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QWidget>

#include "tracker/tracker.h"
#include "ui/shell/bounds.h"

namespace tolva {

class Shell;
class Updates;
namespace kit {
class WindowRoot;
}

struct MainWindowOptions {
  WindowBounds bounds;
  std::string title = "tolva";
  std::string app_id = "tolva";
  int min_width = kMainWindowMinWidth;
  int min_height = kMainWindowMinHeight;
  QImage icon;  // null: no icon
};

// The top-level window: the Shell as its content and the kit's root for
// dialogs and notifications.
class MainWindow : public QWidget {
  Q_OBJECT
 public:
  MainWindow();
  Shell* shell() const { return shell_; }
  kit::WindowRoot* root() const { return root_; }
  void set_shell(Shell* shell);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  Shell* shell_ = nullptr;
  kit::WindowRoot* root_ = nullptr;
};

// Keeps the theme in step with the window: with the setting System the kit
// follows the desktop's appearance again.
void follow_window_appearance(ThemeSetting setting);

// The bounds of the primary screen, or none.
std::optional<WindowBounds> primary_screen_bounds();

// The built-in 128 x 128 application icon as RGBA; null when it cannot be decoded.
QImage application_icon();

// Creates the window with the options and its Shell on the Tracker and Updates.
std::unique_ptr<MainWindow> open_main_window(const MainWindowOptions& options, Tracker& tracker,
                                             Updates& updates);

// What lives until the application quits: the window goes before the Tracker.
struct Session {
  std::unique_ptr<Tracker> tracker;
  std::unique_ptr<MainWindow> window;
  // The window goes, saving what waits, then the Tracker closes the data.
  void end();
  // The same when the process ends inside the event loop, where Qt has begun
  // to take its own objects down: the window is told it closes, so it saves
  // what waits, but it stays.
  void end_at_exit();
  ~Session();
};

// Runs once the application exists: theme, bounds, icon, the shared Tracker,
// Updates and its checks, then the window.
void launch(Session& session, std::unique_ptr<Tracker> tracker);

}  // namespace tolva
