/*
 * A read-only progress bar that paints a rounded track and a fill for its 0..100 value. The
 * accessible interface reports that value, the fixed range and the bar's text to screen readers.
 * It is made by the factory installed in the constructor. The setters skip unchanged values, and
 * they send accessibility events only when a reader would hear a difference.
 */
#include "ui/kit/progress_bar.h"

#include <algorithm>
#include <cmath>

#include <QAccessibleWidget>
#include <QPainter>

#include "ui/kit/access_event.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

namespace {

class ProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit ProgressAccessible(ProgressBar* bar)
      : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

  QString text(QAccessible::Text t) const override {
    const auto* bar = static_cast<const ProgressBar*>(widget());
    // The value is read as the bar's text, not the number. The name falls back to that text only
    // while no accessible name was set.
    if (t == QAccessible::Value) return bar->text();
    if (t == QAccessible::Name && bar->accessibleName().isEmpty()) return bar->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QVariant currentValue() const override {
    return static_cast<const ProgressBar*>(widget())->value();
  }
  // Read-only: values written by assistive tools are ignored.
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return 100.0; }
  QVariant minimumValue() const override { return 0.0; }
  QVariant minimumStepSize() const override { return 0.0; }
};

QAccessibleInterface* progress_accessible(const QString&, QObject* object) {
  if (auto* bar = qobject_cast<ProgressBar*>(object)) return new ProgressAccessible(bar);
  return nullptr;
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
  install_access_factory(progress_accessible);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(8);
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ProgressBar::set_value(double percent) {
  percent = std::clamp(percent, 0.0, 100.0);
  // The comparison is made after clamping, so setting 120 and then 150 (both 100) does nothing the
  // second time.
  if (percent == value_) return;
  // Readers hear a change of a whole percent, not every second of a running timer.
  const bool step = std::floor(percent) != std::floor(value_);
  value_ = percent;
  update();
  if (step) {
    QAccessibleValueChangeEvent event(this, value_);
    send_access_event(&event);
  }
}

void ProgressBar::set_reached(bool reached) {
  if (reached == reached_) return;
  reached_ = reached;
  setProperty("reached", reached);
  update();
}

void ProgressBar::set_text(const QString& text) {
  if (text == text_) return;
  text_ = text;
  // Only a bar without its own accessible name is named by its text, so only then has its name
  // changed.
  if (accessibleName().isEmpty()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    send_access_event(&event);
  }
}
void ProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Palette& pal = kit::palette();
  const QRectF r = rect();
  const qreal radius = r.height() / 2;
  p.setPen(Qt::NoPen);
  // QColor::darker with a factor below 100 lightens. So on a dark background the track is lighter
  // than the hover colour, and on a light one slightly darker.
  p.setBrush(pal.hover.darker(pal.background.lightness() < 128 ? 70 : 104));
  p.drawRoundedRect(r, radius, radius);
  if (value_ <= 0) return;
  QRectF fill = r;
  // The fill is at least as wide as it is tall, so a small value shows as a round dot: 2% of 120
  // is 2.4, drawn 8 wide.
  fill.setWidth(std::max(r.height(), r.width() * value_ / 100.0));
  p.setBrush(reached_ ? pal.success : pal.accent);
  p.drawRoundedRect(fill, radius, radius);
}

}  // namespace tolva::kit
