#include "ui/shell/main_window.h"

#include <png.h>

#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QResource>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/kit/access_event.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/kit.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/window_root.h"
#include "ui/shell/shell.h"
#include "ui/updates/updates.h"

// The icon lives in this static library's resources, which the linker would
// drop without an explicit reference.
static void init_shell_resources() { Q_INIT_RESOURCE(shell); }

namespace tolva {

namespace {

// A plain top-level widget reads as an unnamed filler; this one is the
// application's window, named by its title.
QAccessibleInterface* main_window_accessible(const QString&, QObject* object) {
  if (auto* window = qobject_cast<MainWindow*>(object))
    return new QAccessibleWidget(window, QAccessible::Window);
  return nullptr;
}

}  // namespace

MainWindow::MainWindow() : QWidget(nullptr) {
  kit::install_access_factory(main_window_accessible);
  setObjectName("main-window");
  setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  root_ = new kit::WindowRoot(this);
}

void MainWindow::set_shell(Shell* shell) {
  shell_ = shell;
  layout()->addWidget(shell);
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ThemeChange)
    follow_window_appearance(shell_ ? shell_->tracker().settings.theme : ThemeSetting::System);
}

void follow_window_appearance(ThemeSetting setting) {
  if (setting == ThemeSetting::System) apply_theme(ThemeSetting::System);
}

std::optional<WindowBounds> primary_screen_bounds() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  const QRect g = screen->geometry();
  return WindowBounds{static_cast<float>(g.x()), static_cast<float>(g.y()),
                      static_cast<float>(g.width()), static_cast<float>(g.height())};
}

// Decoded with libpng itself: Qt's image reader loads every image format
// plugin on its first use, which the start would pay for this one picture.
QImage application_icon() {
  init_shell_resources();
  const QByteArray data = QResource(QStringLiteral(":/tolva/app-icon.png")).uncompressedData();
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.constData(), static_cast<size_t>(data.size())))
    return {};
  QImage image;
  if (png.width == 128 && png.height == 128) {
    png.format = PNG_FORMAT_RGBA;
    image = QImage(128, 128, QImage::Format_RGBA8888);
    if (!image.isNull() &&
        !png_image_finish_read(&png, nullptr, image.bits(), image.bytesPerLine(), nullptr))
      image = QImage();
  }
  png_image_free(&png);
  return image;
}

std::unique_ptr<MainWindow> open_main_window(const MainWindowOptions& options, Tracker& tracker,
                                             Updates& updates) {
  auto window = std::make_unique<MainWindow>();
  window->setWindowTitle(qs(options.title));
  // The application id: Wayland's app_id and the desktop entry it names.
  QGuiApplication::setDesktopFileName(qs(options.app_id));
  window->setMinimumSize(options.min_width, options.min_height);
  if (!options.icon.isNull()) window->setWindowIcon(QIcon(QPixmap::fromImage(options.icon)));
  window->setGeometry(static_cast<int>(options.bounds.x), static_cast<int>(options.bounds.y),
                      static_cast<int>(options.bounds.width),
                      static_cast<int>(options.bounds.height));
  window->set_shell(new Shell(tracker, updates, window.get()));
  follow_window_appearance(tracker.settings.theme);
  return window;
}

void Session::end() {
  window.reset();
  tracker.reset();
}

void Session::end_at_exit() {
  if (window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window.get(), &close);
  }
  tracker.reset();
}

Session::~Session() { end(); }

void launch(Session& session, std::unique_ptr<Tracker> tracker) {
  // The component layer first (style, its texts, the theme registry).
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) kit::init(*app);
  // The stored theme, applied before there is a window to restyle.
  apply_theme(tracker->settings.theme);
  // The window's bounds on the primary screen.
  MainWindowOptions options;
  options.bounds = main_window_bounds(primary_screen_bounds());
  // The window icon.
  options.icon = application_icon();
  // The session owns the Tracker from here on; the window borrows it.
  session.tracker = std::move(tracker);
  // Updates and its scheduled checks, counted from now. It lives as long as
  // the application.
  auto* updates = new Updates(UpdatesConfig{}, QCoreApplication::instance());
  updates->start_periodic_checks();
  // The window, with the shell and its pages.
  session.window = open_main_window(options, *session.tracker, *updates);
  // Shown and brought to the front.
  session.window->show();
  session.window->raise();
  session.window->activateWindow();
}

}  // namespace tolva
