/*
 * Builds the kit's page elements and controls on Qt widgets, and the painting helpers they share.
 * Cards, captions, toggles and alerts set a style role or dynamic properties that the style sheet
 * reads, and repolish re-applies the sheet after such a property changes. Button keeps its label,
 * variant, icon path and busy state, rebuilds its text, accessible name and icon from them through
 * refresh_text, refresh_name and refresh_icon, and paints through paint_button. TextInput and
 * TextArea share one context-menu builder that connects to each field's own slots. An
 * application-wide event filter turns an Enter key that a focused button lets pass into a click
 * when the key reaches the button's parent.
 */
#include "ui/kit/widgets.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/kit/elided_label.h"
#include "ui/kit/icon_util.h"
#include "ui/kit/key_focus.h"
#include "ui/kit/popup_access.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

namespace {

// Unpolishing first drops the style's earlier result, so polish works the style sheet out again
// with the widget's current dynamic properties; update then repaints with it.
void restyle(QWidget* w) {
  w->style()->unpolish(w);
  w->style()->polish(w);
  w->update();
}

}  // namespace

void repolish(QWidget* w) {
  // A widget not styled yet takes its properties as they are when it is
  // first polished (a size hint or its first show polishes it); styling it
  // now as well would work the style sheet out once more for nothing.
  if (w->testAttribute(Qt::WA_WState_Polished)) restyle(w);
}

QString tooltip_with_key(const QString& text, const QString& key) {
  return text + QStringLiteral(" (") + key + QStringLiteral(")");
}

QString plain_tooltip(const QString& text) {
  // toHtmlEscaped turns markup characters into entities, and the <qt> wrapper makes the tooltip
  // read the result as rich text, so the entities show as the typed characters: "a < b" displays
  // as typed.
  return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

// --- Card, caption ---------------------------------------------------------

Card::Card(const QString& title, QWidget* body, QWidget* parent) : QFrame(parent) {
  set_style_role(this, StyleRole::Card);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(rem(1), rem(1), rem(1), rem(1));
  layout_->setSpacing(rem(0.75));
  title_ = new QLabel(title, this);
  title_->setObjectName("card-title");
  set_style_role(title_, StyleRole::CardTitle);
  // Plain text, so a title containing markup is shown as typed.
  title_->setTextFormat(Qt::PlainText);
  // A fixed vertical policy keeps the title at its hint height, so any extra height the layout
  // hands out does not go to the title.
  title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout_->addWidget(title_);
  // body_ is still null here, so set_body only adds the body under the title.
  set_body(body);
}

void Card::set_title(const QString& title) { title_->setText(title); }
QString Card::title() const { return title_->text(); }

void Card::set_body(QWidget* body) {
  // Passing the current body again, or null twice, does nothing; this also keeps the current body
  // from being retired while it is still in use.
  if (body_ == body) return;
  if (body_) {
    // The old body leaves the layout before retire takes it, so the layout keeps no entry for a
    // widget that is on its way out.
    layout_->removeWidget(body_);
    retire(body_);
  }
  body_ = body;
  // A null body leaves the card with only its title.
  if (body_) layout_->addWidget(body_);
}

// The card has no parent until the caller places it in a layout or widget.
Card* card(const QString& title, QWidget* body) { return new Card(title, body); }

void make_caption(QLabel* label) {
  set_style_role(label, StyleRole::Caption);
  label->setTextFormat(Qt::PlainText);
  // Styled at once: a caption has its muted colours before it is shown.
  restyle(label);
}

QLabel* caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  make_caption(label);
  return label;
}

// --- FigureLabel -------------------------------------------------------------

namespace {

// Only ASCII 0 to 9 count, so digits of other scripts keep their own advance.
bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Takes the widest advance among the ten ASCII digits. Example: if '1' advances 5 px and every
// other digit 7 px, the cell is 7 px.
qreal digit_cell(const QFontMetricsF& fm) {
  qreal cell = 0;
  for (char d = '0'; d <= '9'; ++d) cell = std::max(cell, fm.horizontalAdvance(QLatin1Char(d)));
  return cell;
}

}  // namespace

FigureLabel::FigureLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
}

void FigureLabel::set_tabular(bool on) {
  if (tabular_ == on) return;
  tabular_ = on;
  updateGeometry();
  update();
}

void FigureLabel::set_color(std::optional<QColor> color) {
  if (color == color_) return;
  color_ = color;
  update();
}

// With tabular digits the text is cut at each digit. Each run of non-digits is measured as a
// whole, which keeps the font's spacing inside it, and each digit adds one cell. Example: with a 7
// px cell, "12:05" is four cells plus the advance of ":".
qreal FigureLabel::text_width(const QString& text) const {
  QFontMetricsF fm(font());
  if (!tabular_) return fm.horizontalAdvance(text);
  const qreal cell = digit_cell(fm);
  qreal width = 0;
  qsizetype run_start = 0;
  // The loop runs one past the end; that extra pass flushes the last run of non-digits.
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i == text.size() || is_digit(text[i])) {
      if (i > run_start) width += fm.horizontalAdvance(text.mid(run_start, i - run_start));
      // A cell is added only for a real digit, not for the end position.
      if (i < text.size()) width += cell;
      run_start = i + 1;
    }
  }
  return width;
}

// The width given here is kept as a floor. sizeHint returns the larger of it and the width the
// text needs.
void FigureLabel::set_base_width(int width) {
  base_width_ = width;
  // A fixed horizontal policy makes layouts use exactly the sizeHint width; the vertical policy is
  // kept as it was.
  setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
  updateGeometry();
}

QSize FigureLabel::sizeHint() const {
  QFontMetricsF fm(font());
  const QMargins m = contentsMargins();
  // Takes the tabular width rounded up, plus the contents margins and QLabel's margin on both
  // sides. Example: text 40.3 px, no contents margins, margin 2 gives 41 + 4 = 45; with a base
  // width of 60 the hint is 60.
  const int w =
      static_cast<int>(std::ceil(text_width(text()))) + m.left() + m.right() + 2 * margin();
  const int h = static_cast<int>(std::ceil(fm.height())) + m.top() + m.bottom() + 2 * margin();
  return {std::max(w, base_width_), h};
}

QRectF FigureLabel::text_area() const {
  // Removes the same margins that sizeHint adds, so a label at its hint has exactly the text width
  // to draw in.
  return contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
}

QString FigureLabel::shown_text() const {
  const QRectF area = text_area();
  // Allows half a pixel of slack, so rounding never elides a text that fits.
  if (text_width(text()) <= area.width() + 0.5) return text();
  // Elision here measures with ordinary advances, not tabular cells.
  return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, area.width());
}

// Layouts that honour the minimum never squeeze the label below its full text or base width.
QSize FigureLabel::minimumSizeHint() const { return sizeHint(); }

void FigureLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  // An explicit colour wins. Otherwise the palette colour of the foreground role is used.
  painter.setPen(color_ ? *color_ : palette().color(foregroundRole()));
  const QRectF area = text_area();
  const QString t = text();
  QFontMetricsF fm(font());
  const qreal width = text_width(t);
  qreal x = area.left();
  // visualAlignment resolves the alignment against the layout direction, so in right-to-left
  // layouts a non-absolute left or right flag is mirrored.
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  // Right-aligned text ends at the right edge of the area; centred text gets half the free room on
  // its left. Example: area at x 0, 100 px wide, text 60 px, centred gives x = 20.
  if (align & Qt::AlignRight)
    x = area.right() - width;
  else if (align & Qt::AlignHCenter)
    x = area.left() + (area.width() - width) / 2;
  qreal top = area.top();
  // With no vertical flag the line is centred, as it is for AlignVCenter.
  if (align & Qt::AlignBottom)
    top = area.bottom() - fm.height();
  else if (!(align & Qt::AlignTop))
    top = area.top() + (area.height() - fm.height()) / 2;
  // drawText with a point takes a baseline position, so the ascent is added to the top of the
  // line.
  const qreal baseline = top + fm.ascent();
  // Without tabular digits, or when the text does not fit, the whole string is drawn in one call.
  // A text too wide starts at the left edge, so its elided start stays visible instead of moving
  // left of the area.
  if (!tabular_ || width > area.width() + 0.5) {
    // Too narrow for the full text: draw it elided the ordinary way.
    painter.drawText(QPointF(width > area.width() ? area.left() : x, baseline), shown_text());
    return;
  }
  // Cuts the text at the same places as text_width, so the drawn pieces add up to the width used
  // for alignment.
  const qreal cell = digit_cell(fm);
  qsizetype run_start = 0;
  for (qsizetype i = 0; i <= t.size(); ++i) {
    if (i == t.size() || is_digit(t[i])) {
      if (i > run_start) {
        const QString run = t.mid(run_start, i - run_start);
        painter.drawText(QPointF(x, baseline), run);
        x += fm.horizontalAdvance(run);
      }
      if (i < t.size()) {
        const qreal adv = fm.horizontalAdvance(t[i]);
        // Each digit is centred in its cell. Example: a 7 px cell and a 5 px '1' put the digit 1
        // px in.
        painter.drawText(QPointF(x + (cell - adv) / 2, baseline), QString(t[i]));
        x += cell;
      }
      run_start = i + 1;
    }
  }
}

FigureLabel* tabular_figures(FigureLabel* label) {
  label->set_tabular(true);
  return label;
}

// --- Button --------------------------------------------------------------------

namespace {

// These strings are the values of the "variant" property that the style sheet matches.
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
  // Reached only for an out-of-range Variant value, which then falls back to "default".
  return "default";
}

}  // namespace

Button::Button(const QString& label, QWidget* parent) : QPushButton(parent) {
  track_keyboard_focus(this);
  setAutoDefault(false);
  setDefault(false);
  setCursor(Qt::PointingHandCursor);
  // Set before the first polish, so the style sheet sees the property without a repolish.
  setProperty("variant", variant_name(variant_));
  setIconSize(QSize(16, 16));
  // An empty label equals the empty label_ and returns early. The text then stays empty, and no
  // accessible name is set here.
  set_label(label);
}

Button::Button(std::string_view icon_path, const QString& label, Variant variant, QWidget* parent)
    : Button(label, parent) {
  // set_variant and set_icon each call refresh_icon. The first call runs before the path is stored
  // and sets an empty icon.
  set_variant(variant);
  set_icon(icon_path);
}

void Button::repolish() { kit::repolish(this); }

void Button::set_label(const QString& label) {
  // The same text again skips the refresh of text, tooltip and name.
  if (label == label_) return;
  label_ = label;
  refresh_text();
}

void Button::refresh_text() {
  // An icon-only button draws no text, but its label still feeds the tooltip and the accessible
  // name.
  setText(shown_as_typed(icon_only_ ? QString() : label_));
  // A tooltip the owner has set is kept; the label becomes the tooltip only when there is none.
  if (icon_only_ && toolTip().isEmpty()) setToolTip(label_);
  refresh_name();
}

void Button::refresh_name() {
  // A button with a drawn label is named by it; one without gets its name
  // here, as screen readers would otherwise announce nothing.
  if (accessibleName() != own_name_) return;
  // Stays empty for a button that draws its label, so the visible text names it.
  QString name;
  if (icon_only_) {
    name = label_;
    if (name.isEmpty()) {
      name = toolTip();
      // A tooltip that looks like rich text is read as plain text. For example "<qt>a &lt;
      // b</qt>", from plain_tooltip, gives the name "a < b".
      if (Qt::mightBeRichText(name)) name = QTextDocumentFragment::fromHtml(name).toPlainText();
    }
  }
  // own_name_ records what this class set. If the owner later sets another name, the guard at the
  // top leaves that name alone from then on.
  own_name_ = name;
  if (accessibleName() != name) setAccessibleName(name);
}

bool Button::event(QEvent* e) {
  // ToolTipChange follows each setToolTip, so an icon-only button without a label takes a new
  // tooltip as its name.
  if (e->type() == QEvent::ToolTipChange) refresh_name();
  return QPushButton::event(e);
}

void Button::set_variant(Variant variant) {
  variant_ = variant;
  setProperty("variant", variant_name(variant));
  // The icon colour follows the variant, and the style sheet needs the new property, so both the
  // icon and the style are refreshed.
  refresh_icon();
  repolish();
}

void Button::set_size(ButtonSize size) {
  // Not "size": QWidget has a property of that name, which would swallow the text.
  setProperty("buttonSize", size == ButtonSize::Small ? "sm" : "normal");
  // Small buttons use 14 px icons, normal ones 16 px.
  setIconSize(size == ButtonSize::Small ? QSize(14, 14) : QSize(16, 16));
  repolish();
}

void Button::set_icon(std::string_view path) {
  // The path is copied into the object, so the caller's string_view need not outlive the call. An
  // empty path clears the icon in refresh_icon.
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
  setSizePolicy(on ? QSizePolicy::Fixed : QSizePolicy::Minimum, QSizePolicy::Fixed);
  refresh_text();
  repolish();
}

void Button::refresh_icon() {
  // The colour is chosen in this order: the explicit colour, then Primary or Danger, else the
  // foreground colour.
  IconColor role = IconColor::Foreground;
  if (icon_color_)
    role = *icon_color_;
  else if (variant_ == Variant::Primary)
    role = IconColor::AccentForeground;
  else if (variant_ == Variant::Danger)
    role = IconColor::DangerForeground;
  // Busy wins over the icon path. The loader is drawn muted and is given the shared rotation
  // object whose angle the spin timer advances.
  if (busy_) {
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
    // The rotation object and the timer are created at the first busy state and kept for later
    // ones.
    if (!rotation_) rotation_ = std::make_shared<IconRotation>();
    if (!spin_) {
      spin_ = new QTimer(this);
      spin_->setInterval(40);  // 20 steps make one turn in 0.8 s
      connect(spin_, &QTimer::timeout, this, [this] {
        // Each tick adds 18° and fmod keeps the angle below 360: 342 + 18 gives 0.
        rotation_->degrees = std::fmod(rotation_->degrees + 18.0, 360.0);
        // Only a repaint is requested on each tick; refresh_icon is not called.
        update();
      });
    }
    spin_->start();
  } else if (spin_) {
    // Stopping keeps the timer and the angle, so the next busy state resumes from there.
    spin_->stop();
  }
  // The pointing hand is dropped while busy, because clicks are ignored then.
  setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
  refresh_icon();
  repolish();
}

void paint_field_box(QPushButton* box, const QStyleOptionButton& option, const QString& text,
                     bool placeholder, std::string_view icon, int reserved_right) {
  QStylePainter painter(box);
  QStyleOptionButton framed = option;
  // The option is copied so that its focus state can be adjusted before the bevel, which is only
  // the frame, is drawn.
  drop_pointer_focus(framed, box);
  painter.drawControl(QStyle::CE_PushButtonBevel, framed);
  // The text starts 0.75 rem in from the left and stops reserved_right px before the right edge.
  const QRect inner = box->rect().adjusted(rem(0.75), 0, -reserved_right, 0);
  painter.setPen(placeholder ? kit::palette().muted_foreground
                             : box->palette().color(QPalette::ButtonText));
  const QString shown = box->fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
  painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
  // A 14 px square whose right edge sits 10 px inside the button, centred vertically. Example: a
  // 100 by 30 button gives (76, 8, 14, 14).
  const QRect icon_rect(box->width() - 24, (box->height() - 14) / 2, 14, 14);
  kit::icon(icon, IconColor::Muted).paint(&painter, icon_rect);
}

void paint_button(QPushButton* button, const QStyleOptionButton& given, int gap, bool left) {
  QStylePainter painter(button);
  QStyleOptionButton option = given;
  drop_pointer_focus(option, button);
  // With no icon or no text there is no pair to space apart, so the style draws the whole button.
  if (option.icon.isNull() || option.text.isEmpty()) {
    // The border shows the focus; no second, inner focus rectangle after
    // keyboard use.
    option.state &= ~QStyle::State_KeyboardFocusChange;
    painter.drawControl(QStyle::CE_PushButton, option);
    return;
  }
  // Only the frame comes from the style here; the icon and the text are placed by hand below.
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  const QRect area =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  const QSize icon_size = option.iconSize;
  const QFontMetrics fm = button->fontMetrics();
  // The room left for text after the icon and the gap, never negative.
  const int room = std::max(0, area.width() - icon_size.width() - gap);
  const QString text = fm.elidedText(option.text, Qt::ElideRight, room, Qt::TextShowMnemonic);
  // An escaped "&&" draws as one "&", so it is measured that way: "A && B" is measured as "A & B".
  const int text_width = fm.horizontalAdvance(QString(text).replace(QStringLiteral("&&"), "&"));
  const int total = icon_size.width() + gap + text_width;
  // The icon and text are centred as a pair. Example: area 100 px wide, 16 px icon, gap 8, text 40
  // px gives a total of 64 and x = left + 18.
  int x = left ? area.left() : area.left() + std::max(0, (area.width() - total) / 2);
  const bool enabled = option.state & QStyle::State_Enabled;
  const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
  const QRect icon_rect(x, area.top() + (area.height() - icon_size.height()) / 2, icon_size.width(),
                        icon_size.height());
  option.icon.paint(&painter, icon_rect, Qt::AlignCenter, mode, QIcon::Off);
  x += icon_size.width() + gap;
  // QRect's right() is inclusive, hence the +1 that lets the text rectangle reach the area's edge.
  const QRect text_rect(x, area.top(), area.right() - x + 1, area.height());
  // Passing the palette and the enabled flag gives disabled buttons the style's disabled text
  // colour.
  button->style()->drawItemText(&painter, text_rect,
                                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                                option.palette, enabled, text, button->foregroundRole());
}

namespace {

int icon_gap(const QPushButton* b) {
  // Reads the property that set_size sets: "sm" gives 6 px, anything else 8 px.
  return b->property("buttonSize").toString() == QLatin1String("sm") ? kSmallIconGap : kIconGap;
}

// QPushButton's own size hint keeps 4 px between icon and label.
QSize widen(QSize hint, const QPushButton* b) {
  // Widens only when both an icon and text are drawn, by the kit's gap minus Qt's 4 px: 8 - 4 = 4
  // px for a normal button.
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
  // Icon-only buttons draw no text, so the listed labels take no room.
  if (icon_only_) return hint;
  const QFontMetrics fm = fontMetrics();
  // The hint without the current text. Each listed label is added back onto this, and the widest
  // result wins. Example: a hint of 90 with a 50 px text leaves 40; labels of 60 and 45 px give
  // 100.
  const int without_text = hint.width() - fm.size(Qt::TextShowMnemonic, text()).width();
  for (const QString& label : room_for_)
    hint.setWidth(std::max(
        hint.width(), without_text + fm.size(Qt::TextShowMnemonic, shown_as_typed(label)).width()));
  return hint;
}
// The minimum gets the wider gap but not the room kept for the listed labels.
QSize Button::minimumSizeHint() const { return widen(QPushButton::minimumSizeHint(), this); }

void Button::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  paint_button(this, option, icon_gap(this), false);
}

void Button::mousePressEvent(QMouseEvent* e) {
  // While busy, presses and releases are accepted and dropped, so the button never goes down and
  // never emits clicked.
  if (busy_) return e->accept();
  QPushButton::mousePressEvent(e);
}

void Button::mouseReleaseEvent(QMouseEvent* e) {
  if (busy_) return e->accept();
  QPushButton::mouseReleaseEvent(e);
}

void Button::keyPressEvent(QKeyEvent* e) {
  // Only the activating keys are swallowed while busy; Tab and other keys pass on.
  if (busy_ &&
      (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    return e->accept();
  }
  QPushButton::keyPressEvent(e);
}

Button* icon_button(std::string_view icon_path, const QString& tooltip, IconColor color,
                    QWidget* parent) {
  // The tooltip text is also the label, so the button is named by it.
  auto* b = new Button(tooltip, parent);
  b->set_variant(Variant::Ghost);
  b->set_icon_color(color);
  b->set_icon(icon_path);
  // Set before set_icon_only, so refresh_text finds a tooltip and keeps it.
  b->setToolTip(tooltip);
  b->set_icon_only(true);
  return b;
}

// --- Text inputs -----------------------------------------------------------------

namespace {

QAction* add_action(QMenu* menu, const char* key, const char* english, bool enabled) {
  // The action text comes from kit_text by key and English text, passed through shown_as_typed.
  QAction* a = menu->addAction(shown_as_typed(kit_text(key, english)));
  a->setEnabled(enabled);
  return a;
}

// Which of the edit menu's actions a text field offers now.
struct EditMenuOffer {
  bool cut = false;
  bool copy = false;
  bool paste = false;
  bool select_all = false;
  bool clear = false;
};

// The edit menu of the kit's text fields, each action on the field's own slot.
template <class Field>
void popup_edit_menu(Field* field, QContextMenuEvent* e, const EditMenuOffer& offer) {
  auto* menu = new QMenu(field);
  // Parented to the field and deleted on close. popup does not block, so this function returns at
  // once.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setObjectName("input-menu");
  QAction* cut = add_action(menu, "Input.Cut", "Cut", offer.cut);
  QAction* copy = add_action(menu, "Input.Copy", "Copy", offer.copy);
  QAction* paste = add_action(menu, "Input.Paste", "Paste", offer.paste);
  menu->addSeparator();
  QAction* all = add_action(menu, "Input.Select All", "Select All", offer.select_all);
  QAction* clear = add_action(menu, "Input.Clear", "Clear", offer.clear);
  // Field must provide cut, copy, paste, selectAll and clear_as_edit, which TextInput and TextArea
  // both do.
  QObject::connect(cut, &QAction::triggered, field, &Field::cut);
  QObject::connect(copy, &QAction::triggered, field, &Field::copy);
  QObject::connect(paste, &QAction::triggered, field, &Field::paste);
  QObject::connect(all, &QAction::triggered, field, &Field::selectAll);
  QObject::connect(clear, &QAction::triggered, field, &Field::clear_as_edit);
  menu->popup(e->globalPos());
}

}  // namespace

TextInput::TextInput(QWidget* parent) : QLineEdit(parent) {}

void TextInput::set_kept_text(std::string_view text) {
  kept_ = std::string(text);
  // What was shown is kept, so kept_text can tell whether the user changed it.
  kept_shown_ = shown_text(text);
  setText(kept_shown_);
}

std::string TextInput::kept_text() const {
  const QString shown = text();
  // While the display is untouched, the whole stored string is returned. After any edit, only what
  // is shown is returned, even if the stored text was longer.
  if (shown == kept_shown_) return kept_;
  return to_std(shown);
}

void TextInput::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    QLineEdit::keyPressEvent(e);  // keeps returnPressed working
    // Sent after the base class has handled the key, with secondary set when Ctrl was held.
    emit submitted(e->modifiers().testFlag(Qt::ControlModifier));
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Escape &&
      isSignalConnected(QMetaMethod::fromSignal(&TextInput::escape_pressed))) {
    emit escape_pressed();
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void TextInput::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // Sent after the base class, so the field already has focus when listeners run.
  emit focused();
}

void TextInput::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A context menu or a popup taking focus is not leaving the field.
  if (e->reason() != Qt::PopupFocusReason) emit blurred();
}

void TextInput::clear_as_edit() {
  // An empty field returns early, emitting nothing.
  if (text().isEmpty()) return;
  selectAll();
  // Selecting all and deleting goes through the line edit's own editing path, which records the
  // change for undo.
  del();
}

void TextInput::contextMenuEvent(QContextMenuEvent* e) {
  const bool editable = !isReadOnly();
  // Selected text counts only in Normal echo mode, so password fields offer no Cut or Copy.
  const bool selected = hasSelectedText() && echoMode() == QLineEdit::Normal;
  const bool empty = text().isEmpty();
  popup_edit_menu(this, e,
                  {.cut = editable && selected,
                   .copy = selected,
                   .paste = editable,
                   .select_all = !empty,
                   .clear = editable && !empty});
}

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {}

void TextArea::clear_as_edit() {
  QTextCursor c = textCursor();
  // Removing a whole-document selection through the cursor is recorded for undo. setTextCursor
  // then puts back the collapsed cursor.
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  setTextCursor(c);
}

void TextArea::contextMenuEvent(QContextMenuEvent* e) {
  const bool editable = !isReadOnly();
  const bool selected = textCursor().hasSelection();
  const bool empty = document()->isEmpty();
  popup_edit_menu(this, e,
                  {.cut = editable && selected,
                   .copy = selected,
                   .paste = editable && canPaste(),
                   .select_all = !empty,
                   .clear = editable && !empty});
}

// --- ToggleGroup -------------------------------------------------------------------

namespace {

// A toggle draws as a push button of the style sheet; its focus frame only
// when the keyboard brought the focus.
class Toggle : public QPushButton {
 public:
  explicit Toggle(QWidget* parent) : QPushButton(parent) { track_keyboard_focus(this); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    drop_pointer_focus(option, this);
    painter.drawControl(QStyle::CE_PushButton, option);
  }
};

}  // namespace

ToggleGroup::ToggleGroup(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  // The stretch comes after the toggles and keeps them packed at the left. Toggles are inserted
  // before it at their index.
  row->addStretch(1);
}

void ToggleGroup::set_labels(const QStringList& labels) {
  auto* row = static_cast<QHBoxLayout*>(layout());
  // Toggles beyond the new count are taken from the end and retired.
  while (static_cast<int>(buttons_.size()) > labels.size()) {
    QPushButton* b = buttons_.back();
    buttons_.pop_back();
    retire(b);
  }
  for (int i = static_cast<int>(buttons_.size()); i < labels.size(); ++i) {
    auto* b = new Toggle(this);
    // The index becomes the objectName, which serves as the toggle's element id.
    b->setObjectName(QString::number(i));
    set_style_role(b, StyleRole::Toggle);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    row->insertWidget(i, b);
    // The lambda copies states_ at click time, flips entry i and emits the copy; the toggle itself
    // does not change. Example: {on, off, off} with a click on 1 emits {on, on, off}.
    connect(b, &QPushButton::clicked, this, [this, i] {
      std::vector<bool> after = states_;
      after[i] = !after[i];
      emit clicked(after);
    });
    buttons_.push_back(b);
  }
  // New toggles start off. Shrinking drops the states of the toggles that were removed.
  states_.resize(buttons_.size(), false);
  for (int i = 0; i < labels.size(); ++i)
    set_text_if_changed(buttons_[i], shown_as_typed(labels[i]));
}

void ToggleGroup::set_states(const std::vector<bool>& states) {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    // Missing entries count as off, and extra entries are ignored.
    const bool on = i < states.size() && states[i];
    if (states_[i] == on) continue;
    states_[i] = on;
    // Only toggles whose state changed get the new property and a repolish.
    buttons_[i]->setProperty("selected", on);
    repolish(buttons_[i]);
  }
}

std::vector<bool> ToggleGroup::states() const { return states_; }

QPushButton* ToggleGroup::toggle(int index) const {
  // An out-of-range index gives nullptr.
  return index >= 0 && index < count() ? buttons_[index] : nullptr;
}

// --- Popover -----------------------------------------------------------------------

Popover::Popover(QWidget* anchor)
    : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint), anchor_(anchor) {
  make_anchored_popup(this);
  set_style_role(this, StyleRole::Popup);
  setAttribute(Qt::WA_StyledBackground);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(8, 8, 8, 8);
}

void Popover::set_content(QWidget* content) {
  // The same content again does nothing. An old content leaves the layout before it is retired.
  if (content_ == content) return;
  if (content_) {
    layout()->removeWidget(content_);
    retire(content_);
  }
  content_ = content;
  if (content_) layout()->addWidget(content_);
}

void Popover::open() {
  // Sized first, so width() and height() are valid for the placement below.
  adjustSize();
  // The first choice is 4 px below the anchor's bottom-left corner.
  QPoint at = anchor_->mapToGlobal(QPoint(0, anchor_->height() + 4));
  if (QScreen* screen = anchor_->screen()) {
    const QRect avail = screen->availableGeometry();
    // If the panel would run past the screen's bottom, it goes 4 px above the anchor. Example:
    // anchor bottom at y 1000, panel 200 px tall and screen bottom 1079 give 1004 + 200 > 1079, so
    // it opens above.
    if (at.y() + height() > avail.bottom())
      at.setY(anchor_->mapToGlobal(QPoint(0, 0)).y() - height() - 4);
    // Keeps the right edge on screen. The max keeps the upper bound from falling below the lower
    // one when the panel is wider than the screen, and such a panel is pinned at the left.
    at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - width())));
  }
  move(at);
  show();
}

void Popover::mousePressEvent(QMouseEvent* e) {
  // A press on the anchor closes the popover; it must not reopen it at once.
  if (anchor_->rect().contains(anchor_->mapFromGlobal(e->globalPosition().toPoint())))
    setAttribute(Qt::WA_NoMouseReplay);
  QFrame::mousePressEvent(e);
}

void Popover::hideEvent(QHideEvent* e) {
  QFrame::hideEvent(e);
  // Sent on every hide, whether from an outside click or a direct hide().
  emit closed();
}

// --- ProgressBar -----------------------------------------------------------------

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(8);
  // Painting reads kit::palette() directly, so a theme change only needs a repaint.
  connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ProgressBar::set_value(double percent) {
  // Values are clamped to the range: 150 becomes 100 and -5 becomes 0.
  percent = std::clamp(percent, 0.0, 100.0);
  if (percent == value_) return;
  value_ = percent;
  update();
}

void ProgressBar::set_reached(bool reached) {
  if (reached == reached_) return;
  reached_ = reached;
  // The property is there for the style sheet; painting reads reached_ itself.
  setProperty("reached", reached);
  update();
}

void ProgressBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Palette& pal = kit::palette();
  const QRectF r = rect();
  const qreal radius = r.height() / 2;
  p.setPen(Qt::NoPen);
  // QColor::darker with a factor below 100 lightens. On dark backgrounds the track is therefore
  // lighter than the hover colour, and on light ones 4% darker.
  p.setBrush(pal.hover.darker(pal.background.lightness() < 128 ? 70 : 104));
  p.drawRoundedRect(r, radius, radius);
  // At zero only the track is drawn.
  if (value_ <= 0) return;
  QRectF fill = r;
  // The fill is at least as wide as it is tall, so a small value still shows as a round dot.
  // Example: 200 px wide, 8 px tall and 1% gives 2 px, raised to 8.
  fill.setWidth(std::max(r.height(), r.width() * value_ / 100.0));
  p.setBrush(reached_ ? pal.success : pal.accent);
  p.drawRoundedRect(fill, radius, radius);
}

// --- Alert -----------------------------------------------------------------------

Alert::Alert(AlertKind kind, std::string_view icon_path, const QString& text, QWidget* parent)
    : QFrame(parent) {
  set_style_role(this, StyleRole::Alert);
  setProperty("kind", kind == AlertKind::Error     ? "error"
                      : kind == AlertKind::Success ? "success"
                                                   : "info");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 6, 8, 6);
  row->setSpacing(8);
  icon_ = new QLabel(this);
  const IconColor role = kind == AlertKind::Error     ? IconColor::Danger
                         : kind == AlertKind::Success ? IconColor::Success
                                                      : IconColor::Foreground;
  // The pixmap is rendered at the device pixel ratio, so it stays sharp on high-density screens.
  icon_->setPixmap(kit::icon(icon_path, role).pixmap(QSize(16, 16), devicePixelRatioF()));
  icon_->setFixedSize(16, 16);
  text_ = new QLabel(text, this);
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->setObjectName("alert-text");
  // The icon is aligned to the top, so it stays beside the first line of wrapped text.
  row->addWidget(icon_, 0, Qt::AlignTop);
  row->addWidget(text_, 1);
  connect(&Theme::instance(), &Theme::changed, this,
          [this, icon_path = std::string(icon_path), role] {
            icon_->setPixmap(kit::icon(icon_path, role).pixmap(QSize(16, 16), devicePixelRatioF()));
          });
}

void Alert::set_text(const QString& text) { text_->setText(text); }
QString Alert::text() const { return text_->text(); }

void set_pixel_font(QWidget* w, int px, int weight) {
  QFont f = w->font();
  // Sets a pixel size rather than a point size, so the size does not depend on the screen's DPI
  // setting.
  f.setPixelSize(px);
  f.setWeight(static_cast<QFont::Weight>(weight));
  w->setFont(f);
}

QLabel* page_title(QWidget* parent) {
  auto* title = new QLabel(parent);
  title->setObjectName("page-title");
  title->setTextFormat(Qt::PlainText);
  // 1.25 rem, demi-bold. The objectName above lets the style sheet address the title.
  set_pixel_font(title, rem(1.25), QFont::DemiBold);
  return title;
}

namespace {

// Key events go to the focus widget first, then up to its parents while no
// one accepts them. A button that lets Enter pass on (a kit button is never
// default) is pressed when the key reaches its parent; buttons that take
// Enter themselves (a select opening its list, a default button) keep it.
class EnterPressesButtons : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyRelease) {
      // Each press starts afresh.
      passing_ = nullptr;
      event_ = nullptr;
      return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // This is the first delivery, to the button itself. The filter records the button and this
    // event object, then lets the button handle the key.
    if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
      passing_ = button;
      event_ = key;
      return false;
    }
    // The QPointer reads null if the button was destroyed since the key reached it.
    QPointer<QAbstractButton> button = passing_;
    // The same event object arriving at the button's direct parent means the button ignored it. A
    // button that accepts the key ends delivery, so its parent never sees it.
    const bool passed_on = button && event_ == key && watched == button->parentWidget();
    passing_ = nullptr;
    event_ = nullptr;
    // A disabled button is not pressed, and the key goes on as usual.
    if (!passed_on || !button->isEnabled()) return false;
    // A held key presses once.
    if (!key->isAutoRepeat()) button->click();
    // Accepting the key and returning true stops it from reaching further ancestors, for example a
    // dialog's default handling.
    key->accept();
    return true;
  }

 private:
  // A QPointer, so a button deleted in between reads null. event_ is only compared, never
  // dereferenced.
  QPointer<QAbstractButton> passing_;
  const QKeyEvent* event_ = nullptr;
};

}  // namespace

void press_focused_button_on_enter(QApplication& app) {
  // The filter is parented to the application, so it lives as long as the application does.
  app.installEventFilter(new EnterPressesButtons(&app));
}

}  // namespace tolva::kit
