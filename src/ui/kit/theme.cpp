/*
 * Keeps the application's single Theme, which turns a light or dark Palette into the QApplication
 * palette and a style sheet filled in from one template, then emits changed. The mode is the
 * user's choice, or for System the desktop's color-scheme setting, read from the settings portal
 * over the session bus and followed through its change signal. Until the portal answers, the
 * lightness of the starting window colour decides. set_desktop_scheme installs nothing before the
 * first apply, so that first apply always installs, and later portal answers re-apply only while
 * System is chosen.
 */
#include "ui/kit/theme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPalette>

#include "ui/kit/desktop.h"

namespace tolva::kit {

namespace {

constexpr const char* kPortalSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";

// Opaque colours become #rrggbb; any other alpha becomes rgba() with the alpha from 0 to 255, so
// the light focus ring gives rgba(37,99,235,170).
QString css(const QColor& c) {
  if (c.alpha() == 255) return c.name(QColor::HexRgb);
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(c.alpha());
}

// Portal replies nest the value in one (ReadOne) or two (Read) variants.
std::optional<uint32_t> unwrap_scheme(QVariant v) {
  // Peels layers at most four deep, and only while the held type is QDBusVariant itself, not just
  // something convertible to it; this covers both reply shapes and stops on a malformed one.
  for (int depth = 0; depth < 4 && v.canConvert<QDBusVariant>() &&
                      v.metaType() == QMetaType::fromType<QDBusVariant>();
       ++depth) {
    v = v.value<QDBusVariant>().variant();
  }
  bool ok = false;
  uint32_t n = v.toUInt(&ok);
  // A value that is not a number gives nullopt, and every caller then leaves the desktop mode as
  // it was.
  if (!ok) return std::nullopt;
  return n;
}

}  // namespace

Palette Palette::light() {
  Palette p;
  p.background = QColor(0xffffff);
  p.foreground = QColor(0x18181b);
  p.border = QColor(0xe4e4e7);
  p.muted_foreground = QColor(0x71717a);
  p.accent = QColor(0x2563eb);
  p.accent_foreground = QColor(0xffffff);
  p.danger = QColor(0xdc2626);
  p.danger_foreground = QColor(0xffffff);
  p.success = QColor(0x16a34a);
  p.surface = QColor(0xfafafa);
  p.hover = QColor(0xf1f1f3);
  p.running = QColor(0x16a34a);
  p.no_task = with_alpha(p.muted_foreground, 0.4);
  p.focus_ring = p.accent;
  // The ring is the accent at alpha 170 of 255; dark mode uses 200.
  p.focus_ring.setAlpha(170);
  return p;
}

Palette Palette::dark() {
  Palette p;
  p.background = QColor(0x121214);
  p.foreground = QColor(0xf4f4f5);
  p.border = QColor(0x2c2c31);
  p.muted_foreground = QColor(0xa1a1aa);
  p.accent = QColor(0x3b82f6);
  p.accent_foreground = QColor(0xffffff);
  p.danger = QColor(0xef4444);
  p.danger_foreground = QColor(0xffffff);
  p.success = QColor(0x22c55e);
  p.surface = QColor(0x18181b);
  p.hover = QColor(0x26262b);
  p.running = QColor(0x22c55e);
  p.no_task = with_alpha(p.muted_foreground, 0.4);
  // Stronger on the dark background, where the accent stands out less.
  p.focus_ring = p.accent;
  p.focus_ring.setAlpha(200);
  return p;
}

namespace {
// Set by instance() on first use and cleared by the destructor, so once the application has
// deleted its child, the next instance() call builds a new theme instead of using a freed one.
Theme* g_theme = nullptr;  // the application's, while it lives
}  // namespace

Theme& Theme::instance() {
  // Parented to the application, whose deletion of it runs the destructor that resets g_theme.
  if (!g_theme) g_theme = new Theme(QCoreApplication::instance());
  return *g_theme;
}

const Palette& palette() { return Theme::instance().palette(); }

Theme::Theme(QObject* application) : QObject(application) {
  const QColor window = QGuiApplication::palette().color(QPalette::Window);
  // Until the portal answers, or where there is none, a starting window colour with lightness
  // below 128 of 255 counts as dark: a white window gives light.
  fallback_dark_ = window.lightness() < 128;
  watch_portal();
}

Theme::~Theme() {
  if (g_theme == this) g_theme = nullptr;
}

ThemeMode Theme::system_mode() const {
  // A desktop answer, once one has arrived, outranks the starting palette.
  if (desktop_mode_) return *desktop_mode_;
  return fallback_dark_ ? ThemeMode::Dark : ThemeMode::Light;
}

void Theme::apply(ThemeChoice choice) {
  choice_ = choice;
  // Light and Dark are fixed; System asks system_mode each time, so a newer desktop answer can
  // change it.
  ThemeMode next = choice == ThemeChoice::Light  ? ThemeMode::Light
                   : choice == ThemeChoice::Dark ? ThemeMode::Dark
                                                 : system_mode();
  // An unchanged mode re-installs nothing, except on the very first call, which always installs.
  if (next == mode_ && installed_once_) return;
  mode_ = next;
  install();
}

void Theme::set_desktop_scheme(uint32_t portal_value) {
  // A value of 1 means dark and 2 means light; any other value clears the desktop mode, and
  // system_mode falls back to the starting palette's lightness.
  desktop_mode_ = portal_value == 1   ? std::optional(ThemeMode::Dark)
                  : portal_value == 2 ? std::optional(ThemeMode::Light)
                                      : std::nullopt;
  // Re-applies only while System is chosen and a theme is already installed; before the first
  // apply the answer is only stored, and that apply then uses it.
  if (choice_ == ThemeChoice::System && installed_once_) apply(ThemeChoice::System);
}

void Theme::install() {
  installed_once_ = true;
  // The palette is rebuilt from the constants on each install.
  palette_ = mode_ == ThemeMode::Dark ? Palette::dark() : Palette::light();
  // Without a QApplication only palette_ changes and changed still fires, so palette() gives the
  // new colours although no widget palette or sheet was set.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QPalette qp;
    qp.setColor(QPalette::Window, palette_.background);
    qp.setColor(QPalette::WindowText, palette_.foreground);
    qp.setColor(QPalette::Base, palette_.background);
    qp.setColor(QPalette::AlternateBase, palette_.surface);
    qp.setColor(QPalette::Text, palette_.foreground);
    qp.setColor(QPalette::Button, palette_.background);
    qp.setColor(QPalette::ButtonText, palette_.foreground);
    qp.setColor(QPalette::Highlight, palette_.accent);
    qp.setColor(QPalette::HighlightedText, palette_.accent_foreground);
    qp.setColor(QPalette::ToolTipBase, palette_.surface);
    qp.setColor(QPalette::ToolTipText, palette_.foreground);
    qp.setColor(QPalette::PlaceholderText, palette_.muted_foreground);
    qp.setColor(QPalette::Mid, palette_.border);
    qp.setColor(QPalette::Link, palette_.accent);
    // Disabled text, button text and window text all use the muted foreground.
    qp.setColor(QPalette::Disabled, QPalette::Text, palette_.muted_foreground);
    qp.setColor(QPalette::Disabled, QPalette::ButtonText, palette_.muted_foreground);
    qp.setColor(QPalette::Disabled, QPalette::WindowText, palette_.muted_foreground);
    // The palette is set before the sheet; where a rule names a colour, the widget shows the
    // sheet's colour.
    app->setPalette(qp);
    app->setStyleSheet(style_sheet());
  }
  // Emitted after the palette and sheet are in place, so a listener that reads palette() gets the
  // new colours.
  emit changed();
}

QString Theme::style_sheet() const {
  const Palette& p = palette_;
  const bool dark = mode_ == ThemeMode::Dark;
  // Hover steps away from the background: 12% lighter in dark mode and 12% darker in light mode,
  // since 112 means a factor of 1.12.
  const QColor accent_hover = dark ? p.accent.lighter(112) : p.accent.darker(112);
  const QColor danger_hover = dark ? p.danger.lighter(112) : p.danger.darker(112);
  // Selected toggles: the accent as a light wash, the label stays readable.
  QColor tint = p.accent;
  // Alphas are out of 255 and stronger in dark mode: the selected wash is 64 against 28, its hover
  // 90 against 44, and the text selection 110 against 60.
  tint.setAlpha(dark ? 64 : 28);
  QColor tint_hover = p.accent;
  tint_hover.setAlpha(dark ? 90 : 44);
  QColor selection = p.accent;
  selection.setAlpha(dark ? 110 : 60);

  // The template names its colours as @ words and picks rules by dynamic properties such as kit,
  // variant, tone, busy, active, collapsed, selected, kind, buttonSize and iconOnly. A widget
  // whose property changes after it was styled keeps its old look until it is restyled.
  QString s = QStringLiteral(R"(
QWidget { color: @fg; }
QMainWindow, QDialog { background: @bg; }
QToolTip { background: @surface; color: @fg; border: 1px solid @border; padding: 4px 8px; }
QLabel { background: transparent; }
QLabel[kit="caption"] { color: @muted; font-size: 12px; }
QLabel[kit="caption"][tone="danger"] { color: @danger; }
QLabel[kit="card-title"] { color: @muted; font-size: 12px; font-weight: 600; }
QLabel[kit="muted"] { color: @muted; }
QFrame[kit="card"] { background: @bg; border: 1px solid @border; border-radius: 8px; }
QFrame[kit="surface"] { background: @surface; }
QPushButton { background: @bg; color: @fg; border: 1px solid @border; border-radius: 6px;
  padding: 5px 12px; min-height: 20px; }
QPushButton:hover { background: @hover; }
QPushButton:pressed { background: @border; }
QPushButton:focus { border: 1px solid @focus; }
QPushButton:disabled, QPushButton[busy="true"] { color: @muted; background: @surface; }
QPushButton[variant="primary"] { background: @accent; color: @accentfg; border-color: @accent; }
QPushButton[variant="primary"]:hover { background: @accenthover; border-color: @accenthover; }
QPushButton[variant="primary"]:focus { border-color: @fg; }
QPushButton[variant="danger"] { background: @danger; color: @dangerfg; border-color: @danger; }
QPushButton[variant="danger"]:hover { background: @dangerhover; border-color: @dangerhover; }
QPushButton[variant="danger"]:focus { border-color: @fg; }
QPushButton[variant="outline"] { background: transparent; }
QPushButton[variant="outline"]:hover { background: @hover; }
QPushButton[variant="ghost"] { background: transparent; border-color: transparent; }
QPushButton[variant="ghost"]:hover { background: @hover; }
QPushButton[variant="ghost"]:focus { border-color: @focus; }
QPushButton[tone="muted"] { color: @muted; }
QPushButton[variant="primary"][busy="true"], QPushButton[variant="danger"][busy="true"] {
  background: @surface; color: @muted; border-color: @border; }
QPushButton[buttonSize="sm"] { padding: 2px 8px; font-size: 12px; min-height: 18px; }
QPushButton[iconOnly="true"] { padding: 4px; }
QPushButton[kit="sidebar-item"] { text-align: left; background: transparent; border: 1px solid transparent;
  padding: 5px 8px; }
QPushButton[kit="sidebar-item"]:hover { background: @hover; }
QPushButton[kit="sidebar-item"]:focus { border-color: @focus; }
QPushButton[kit="sidebar-item"][active="true"] { background: @hover; font-weight: 600; }
QPushButton[kit="sidebar-item"][collapsed="true"] { padding: 6px; }
QPushButton[kit="toggle"] { background: transparent; color: @muted; border: 1px solid @border; padding: 4px 10px; }
QPushButton[kit="toggle"]:hover { background: @hover; color: @fg; }
QPushButton[kit="toggle"]:focus { border-color: @focus; }
QPushButton[kit="toggle"][selected="true"] { background: @tint; color: @fg; border-color: @accent; }
QPushButton[kit="toggle"][selected="true"]:hover { background: @tinthover; }
QPushButton[kit="toggle"][selected="true"]:focus { border-color: @fg; }
QPushButton[kit="select"] { text-align: left; padding-right: 28px; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QComboBox {
  background: @bg; color: @fg; border: 1px solid @border; border-radius: 6px; padding: 4px 8px;
  selection-background-color: @selection; selection-color: @fg; }
QPlainTextEdit, QTextEdit { padding: 4px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QComboBox:focus {
  border-color: @focus; }
QLineEdit:disabled, QPlainTextEdit:disabled { color: @muted; background: @surface; }
QComboBox::drop-down { border: none; width: 20px; }
QComboBox QAbstractItemView { background: @bg; border: 1px solid @border; selection-background-color: @hover;
  selection-color: @fg; }
QCheckBox { spacing: 8px; }
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle { background: @border; border-radius: 4px; margin: 2px; }
QScrollBar::handle:hover { background: @muted; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QMenu { background: @bg; color: @fg; border: 1px solid @border; padding: 4px; }
QMenu::item { padding: 5px 20px 5px 10px; border-radius: 4px; }
QMenu::item:selected { background: @hover; }
QMenu::item:disabled { color: @muted; }
QMenu::separator { height: 1px; background: @border; margin: 4px 2px; }
QTabBar::tab { background: transparent; color: @muted; border: none; padding: 6px 12px;
  border-bottom: 2px solid transparent; }
QTabBar::tab:selected { color: @fg; border-bottom-color: @accent; }
QTabBar::tab:hover { color: @fg; }
QTableView, QTreeView, QListView { background: @bg; border: none; outline: 0;
  selection-background-color: @hover; selection-color: @fg; }
QHeaderView::section { background: @bg; color: @muted; border: none; border-bottom: 1px solid @border;
  padding: 6px 8px; font-weight: 600; }
QFrame[kit="sidebar"] { background: @surface; border: none; border-right: 1px solid @border; }
QLabel[kit="sidebar-group"] { color: @muted; font-size: 12px; font-weight: 600; padding: 8px 8px 2px 8px; }
QFrame[kit="statusbar"] { background: @surface; border: none; border-top: 1px solid @border; }
QFrame[kit="statusbar"] QLabel { font-size: 12px; }
QFrame[kit="toast"] { background: @bg; border: 1px solid @border; border-radius: 8px; }
QFrame[kit="toast"][kind="error"] { border-color: @danger; }
QFrame[kit="toast"][kind="success"] { border-color: @success; }
QLabel[kit="dialog-title"] { font-size: 16px; font-weight: 600; }
QLabel[kit="dialog-description"] { color: @muted; }
QFrame[kit="popup"] { background: @bg; border: 1px solid @border; border-radius: 8px; }
QFrame[kit="popup"] QLineEdit { border: none; border-bottom: 1px solid @border; border-radius: 0;
  padding: 6px 8px; }
QListWidget[kit="select-list"] { background: transparent; padding: 4px; }
QListWidget[kit="select-list"]::item { padding: 4px 6px; border-radius: 4px; }
QListWidget[kit="select-list"]::item:selected { background: @hover; color: @fg; }
QListWidget[kit="select-list"]::item:hover { background: @hover; }
QFrame[kit="alert"] { border: 1px solid @border; border-radius: 6px; padding: 8px; }
QFrame[kit="alert"][kind="error"] { border-color: @danger; }
QFrame[kit="alert"][kind="error"] QLabel { color: @danger; }
)");
  // Names that begin with another name come first: @accenthover and @accentfg before @accent,
  // @dangerhover and @dangerfg before @danger, @tinthover before @tint. Replaced in the other
  // order, @accenthover would become the accent's colour followed by "hover", a broken colour.
  const std::pair<const char*, QColor> roles[] = {
      {"@accenthover", accent_hover},
      {"@dangerhover", danger_hover},
      {"@accentfg", p.accent_foreground},
      {"@dangerfg", p.danger_foreground},
      {"@selection", selection},
      {"@tinthover", tint_hover},
      {"@tint", tint},
      {"@surface", p.surface},
      {"@border", p.border},
      {"@muted", p.muted_foreground},
      {"@accent", p.accent},
      {"@danger", p.danger},
      {"@success", p.success},
      {"@hover", p.hover},
      {"@focus", p.focus_ring},
      {"@bg", p.background},
      {"@fg", p.foreground},
  };
  // Every occurrence of each name is replaced by css() of its colour.
  for (const auto& [name, color] : roles) s.replace(QLatin1String(name), css(color));
  return s;
}

void Theme::watch_portal() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Without a session bus, the starting palette's lightness stays the only guide.
  if (!bus.isConnected()) return;
  // A QDBusMessage slot: QtDBus would not match the signal against typed parameters here.
  bus.connect(kPortalService, kPortalPath, kPortalSettings, "SettingChanged", this,
              SLOT(on_setting_changed(QDBusMessage)));
  // ReadOne and Read both take the namespace and the key as two strings.
  auto message = [](const char* method) {
    QDBusMessage msg =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalSettings, method);
    msg << QString(kAppearance) << QString(kColorScheme);
    return msg;
  };
  // A short wait at start keeps the first window from flashing in the wrong
  // mode; a slow or old portal is asked again without waiting.
  const QDBusMessage first = bus.call(message("ReadOne"), QDBus::Block, 150);
  // A reply with one argument holds the value; an error, a timeout after the 150 ms wait, or a
  // reply of another shape moves on to the asynchronous calls below.
  if (first.type() == QDBusMessage::ReplyMessage && first.arguments().size() == 1) {
    if (auto scheme = unwrap_scheme(first.arguments().front())) set_desktop_scheme(*scheme);
    // A well-formed reply ends the search even when its value is not a number.
    return;
  }
  auto ask = [this, bus, message](const char* method) {
    // Each asynchronous call waits up to 5000 ms; its watcher is a child of the theme, so it goes
    // with the theme if the theme goes first.
    return new QDBusPendingCallWatcher(bus.asyncCall(message(method), 5000), this);
  };
  auto* watcher = ask("ReadOne");
  connect(
      watcher, &QDBusPendingCallWatcher::finished, this, [this, ask](QDBusPendingCallWatcher* w) {
        // Uses deleteLater because the watcher is still inside its finished signal.
        w->deleteLater();
        // A failed call, or a reply that is not one variant, reads as an error.
        QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError()) {
          // The outer variant goes to unwrap_scheme, which peels it and any layer inside it.
          if (auto scheme = unwrap_scheme(QVariant::fromValue(reply.value())))
            set_desktop_scheme(*scheme);
          return;
        }
        // Older portals only have Read, which wraps the value twice.
        auto* old = ask("Read");
        // Read is asked only after ReadOne has failed; its own failure ends the attempt and leaves
        // the mode where it was.
        connect(old, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w2) {
          w2->deleteLater();
          QDBusPendingReply<QDBusVariant> r = *w2;
          if (r.isError()) return;
          if (auto scheme = unwrap_scheme(QVariant::fromValue(r.value())))
            set_desktop_scheme(*scheme);
        });
      });
}

// The connection has no argument filter, so every SettingChanged from the portal arrives here;
// only the appearance color-scheme setting is taken.
void Theme::on_setting_changed(const QDBusMessage& message) {
  const QList<QVariant> args = message.arguments();
  // A change carries namespace, key and value; any other argument count is ignored.
  if (args.size() != 3) return;
  if (args[0].toString() != QLatin1String(kAppearance) ||
      args[1].toString() != QLatin1String(kColorScheme))
    return;
  if (auto scheme = unwrap_scheme(args[2])) set_desktop_scheme(*scheme);
}

}  // namespace tolva::kit
