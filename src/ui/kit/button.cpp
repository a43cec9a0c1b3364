/*
 * Button keeps its label apart from QPushButton's text: refresh_text derives the drawn text, then
 * refresh_tooltip and refresh_name derive the tooltip and the accessible name, each stepping aside
 * once its current value differs from the one this class last gave (own_tip_, own_name_). Resize,
 * font, style and tooltip changes rerun those refreshes. refresh_icon picks the icon from the busy
 * state, the path, an explicit colour and the variant; set_busy drives a timer that turns the
 * loader while presses and activation keys are swallowed.
 */
#include "ui/kit/button.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>

#include "ui/kit/button_access.h"
#include "ui/kit/button_paint.h"
#include "ui/kit/icon_util.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/tooltip_text.h"

namespace tolva::kit {

namespace {

const char* variant_name(Variant v) {
  switch (v) {
    case Variant::Default:
      return "default";
    case Variant::Primary:
      return "primary";
    case Variant::Outline:
      return "outline";
    case Variant::Ghost:
      return "ghost";
    case Variant::Danger:
      return "danger";
  }
  return "default";
}

int icon_gap(const QPushButton* b) {
  // Small buttons keep a narrower gap between icon and label.
  return b->property("buttonSize").toString() == QLatin1String("sm") ? kSmallIconGap : kIconGap;
}

}  // namespace

Button::Button(const QString& label, QWidget* parent) : QPushButton(parent) {
  make_kit_button(this);
  track_keyboard_focus(this);
  setAutoDefault(false);
  setDefault(false);
  setCursor(Qt::PointingHandCursor);
  setProperty("variant", variant_name(variant_));
  setIconSize(QSize(16, 16));
  // An empty label equals the empty label_ and returns early, leaving the text empty as it already
  // is.
  set_label(label);
}

Button::Button(std::string_view icon_path, const QString& label, Variant variant, QWidget* parent)
    : Button(label, parent) {
  set_variant(variant);
  set_icon(icon_path);
}

void Button::repolish() { kit::repolish(this); }

void Button::set_label(const QString& label) {
  if (label == label_) return;
  label_ = label;
  refresh_text();
}

void Button::refresh_text() {
  // Icon-only gives an empty text, so the style draws no label.
  setText(shown_as_typed(icon_only_ ? QString() : label_));
  refresh_tooltip();
  // Set after refresh_tooltip recorded an empty own_tip_, so this label tooltip then counts as the
  // owner's and later refreshes leave it.
  if (icon_only_ && toolTip().isEmpty()) setToolTip(label_);
  refresh_name();
}

void Button::refresh_tooltip() {
  // A tooltip the owner set stays.
  if (toolTip() != own_tip_) return;
  QString tip;
  if (!icon_only_ && !text().isEmpty()) {
    QStyleOptionButton option;
    initStyleOption(&option);
    // Cut short, the whole label is the tooltip; it may come from the network.
    if (painted_text(this, option, icon_gap(this)) != option.text) tip = plain_tooltip(label_);
  }
  // Recorded before setToolTip, whose ToolTipChange event calls refresh_name.
  own_tip_ = tip;
  if (toolTip() != tip) setToolTip(tip);
}

void Button::refresh_name() {
  // A button with a drawn label is named by it; one without gets its name
  // here, as screen readers would otherwise announce nothing.
  if (accessibleName() != own_name_) return;
  QString name;
  // Only icon-only buttons get a name here; others keep an empty one so the accessible interface
  // reads the text.
  if (icon_only_) {
    name = label_;
    if (name.isEmpty()) {
      name = toolTip();
      // A rich-text tooltip is reduced to plain text for the name.
      if (Qt::mightBeRichText(name)) name = QTextDocumentFragment::fromHtml(name).toPlainText();
    }
  }
  own_name_ = name;
  if (accessibleName() != name) setAccessibleName(name);
}

bool Button::event(QEvent* e) {
  // An icon-only name may come from the tooltip, so each tooltip change renames.
  if (e->type() == QEvent::ToolTipChange) refresh_name();
  return QPushButton::event(e);
}

void Button::resizeEvent(QResizeEvent* e) {
  QPushButton::resizeEvent(e);
  // A new width can cut the label or let it fit again.
  refresh_tooltip();
}

void Button::changeEvent(QEvent* e) {
  QPushButton::changeEvent(e);
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) refresh_tooltip();
}

void Button::set_variant(Variant variant) {
  variant_ = variant;
  setProperty("variant", variant_name(variant));
  refresh_icon();
  repolish();
}

void Button::set_size(ButtonSize size) {
  // Not "size": QWidget has a property of that name, which would swallow the text.
  setProperty("buttonSize", size == ButtonSize::Small ? "sm" : "normal");
  setIconSize(size == ButtonSize::Small ? QSize(14, 14) : QSize(16, 16));
  repolish();
}

void Button::set_icon(std::string_view path) {
  icon_path_ = std::string(path);
  refresh_icon();
}

void Button::set_icon_color(std::optional<IconColor> role) {
  icon_color_ = role;
  refresh_icon();
}

void Button::set_icon_only(bool on) {
  icon_only_ = on;
  setProperty("iconOnly", on);
  // Icon-only buttons do not grow sideways.
  setSizePolicy(on ? QSizePolicy::Fixed : QSizePolicy::Minimum, QSizePolicy::Fixed);
  refresh_text();
  repolish();
}

void Button::refresh_icon() {
  // An explicit colour beats the variant's; other variants keep the foreground colour.
  IconColor role = IconColor::Foreground;
  if (icon_color_)
    role = *icon_color_;
  else if (variant_ == Variant::Primary)
    role = IconColor::AccentForeground;
  else if (variant_ == Variant::Danger)
    role = IconColor::DangerForeground;
  if (busy_) {
    // While busy the loader replaces any icon, the path kept for later.
    setIcon(rotating_icon("icons/loader.svg", IconColor::Muted, rotation_));
  } else if (icon_path_.empty()) {
    setIcon(QIcon());
  } else {
    setIcon(kit::icon(icon_path_, role));
  }
}

void Button::set_busy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  setProperty("busy", busy);
  if (busy) {
    // rotation_ is handed to rotating_icon; the timer only advances its degrees and repaints,
    // without calling refresh_icon.
    if (!rotation_) rotation_ = std::make_shared<IconRotation>();
    if (!spin_) {
      spin_ = new QTimer(this);
      spin_->setInterval(40);  // 20 steps make one turn in 0.8 s
      connect(spin_, &QTimer::timeout, this, [this] {
        // Stays within 0 to 360.
        rotation_->degrees = std::fmod(rotation_->degrees + 18.0, 360.0);
        update();
      });
    }
    spin_->start();
  } else if (spin_) {
    // The timer is kept for the next busy spell.
    spin_->stop();
  }
  setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
  refresh_icon();
  repolish();
}

namespace {

// QPushButton's own size hint keeps 4 px between icon and label.
QSize widen(QSize hint, const QPushButton* b) {
  if (!b->icon().isNull() && !b->text().isEmpty()) hint.rwidth() += icon_gap(b) - 4;
  return hint;
}

}  // namespace

void Button::keep_room_for(const QStringList& labels) {
  if (room_for_ == labels) return;
  room_for_ = labels;
  updateGeometry();
}

QSize Button::sizeHint() const {
  QSize hint = widen(QPushButton::sizeHint(), this);
  // An icon-only button ignores keep_room_for.
  if (icon_only_) return hint;
  const QFontMetrics fm = fontMetrics();
  // The hint's width without the current text, so each listed label can be measured in its place.
  const int without_text = hint.width() - fm.size(Qt::TextShowMnemonic, text()).width();
  // Example: hint 90 with text 50 wide leaves 40; a 70 px label makes the hint 110.
  for (const QString& label : room_for_)
    hint.setWidth(std::max(
        hint.width(), without_text + fm.size(Qt::TextShowMnemonic, shown_as_typed(label)).width()));
  return hint;
}

void Button::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  paint_button(this, option, icon_gap(this), false);
}

void Button::mousePressEvent(QMouseEvent* e) {
  // Accepted and dropped, so no click fires and the press does not reach the parent.
  if (busy_) return e->accept();
  QPushButton::mousePressEvent(e);
}

void Button::mouseReleaseEvent(QMouseEvent* e) {
  if (busy_) return e->accept();
  QPushButton::mouseReleaseEvent(e);
}

void Button::keyPressEvent(QKeyEvent* e) {
  // Other keys, Tab among them, still work while busy.
  if (busy_ &&
      (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    return e->accept();
  }
  QPushButton::keyPressEvent(e);
}

Button* icon_button(std::string_view icon_path, const QString& tooltip, IconColor color,
                    QWidget* parent) {
  auto* b = new Button(tooltip, parent);
  b->set_variant(Variant::Ghost);
  b->set_icon_color(color);
  b->set_icon(icon_path);
  // Set after the label, so the tooltip counts as the owner's and set_icon_only leaves it; the
  // name comes from the label, the same text.
  b->setToolTip(tooltip);
  b->set_icon_only(true);
  return b;
}

}  // namespace tolva::kit
