#pragma once
// Page elements and controls: card, caption, tabular figures, buttons, text
// inputs, progress bar, alert. Every text is shown as plain text.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/kit/icons.h"

class QApplication;
class QTimer;
class QStyleOptionButton;
class QVBoxLayout;

namespace tolva::kit {

struct IconRotation;

// A framed column (padding 1 rem, gap 0.75 rem, radius 0.5 rem, 1 px border)
// holding a small semibold muted title, then the body.
class Card : public QFrame {
  Q_OBJECT
 public:
  explicit Card(const QString& title, QWidget* body = nullptr, QWidget* parent = nullptr);
  void set_title(const QString& title);
  QString title() const;
  QLabel* title_label() const { return title_; }
  // Replaces the body (the old one is deleted later).
  void set_body(QWidget* body);
  QWidget* body() const { return body_; }

 private:
  QVBoxLayout* layout_;
  QLabel* title_;
  QWidget* body_ = nullptr;
};

Card* card(const QString& title, QWidget* body);

// Small muted text (0.75 rem).
QLabel* caption(const QString& text, QWidget* parent = nullptr);
// Makes a label small and muted, as caption() does.
void make_caption(QLabel* label);

// A single-line label whose digits all take the same advance (tabular
// figures). Qt 6.4 cannot switch on the "tnum" font feature, so the label
// paints each digit centred in a cell as wide as the widest digit; every
// other character keeps its own advance. Plain text only.
class FigureLabel : public QLabel {
  Q_OBJECT
 public:
  explicit FigureLabel(const QString& text = {}, QWidget* parent = nullptr);
  void set_tabular(bool on);
  bool tabular() const { return tabular_; }
  // At least `width` px wide, and wider whenever the text needs it: the
  // label keeps its place while a ticking time fits, and a long time is
  // never cut off. Makes the width fixed in layouts.
  void set_base_width(int width);
  // Paints in this colour rather than the style sheet's (none: the style
  // sheet's again). The style sheet would win over a palette set by hand.
  void set_color(std::optional<QColor> color);
  std::optional<QColor> color() const { return color_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The width the text takes with tabular digits, in the label's font.
  qreal text_width(const QString& text) const;
  // What is drawn: the text, elided when the label is narrower than it.
  QString shown_text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF text_area() const;

  bool tabular_ = true;
  int base_width_ = 0;
  std::optional<QColor> color_;
};

// Turns tabular figures on for the label and returns it.
FigureLabel* tabular_figures(FigureLabel* label);

enum class Variant { Default, Primary, Outline, Ghost, Danger };
enum class ButtonSize { Normal, Small };

// A push button in one of the kit's styles. autoDefault is off, so Enter in a
// field of a dialog never clicks it. The label is plain text ("&" stays "&").
// A click gives it the focus, but only a focus by the keyboard draws a frame.
class Button : public QPushButton {
  Q_OBJECT
 public:
  explicit Button(const QString& label = {}, QWidget* parent = nullptr);
  Button(std::string_view icon_path, const QString& label, Variant variant = Variant::Default,
         QWidget* parent = nullptr);

  void set_label(const QString& label);
  QString label() const { return label_; }
  void set_variant(Variant variant);
  Variant variant() const { return variant_; }
  void set_size(ButtonSize size);
  // The icon by asset path; empty removes it. Its colour follows the variant
  // unless set_icon_color gives one.
  void set_icon(std::string_view path);
  void set_icon_color(std::optional<IconColor> role);
  // Icon only: the label is not drawn but becomes the tooltip when none is
  // set, and the accessible name (else the tooltip does) unless the owner
  // named the button itself.
  void set_icon_only(bool on);
  // Busy: an animated loader in place of the icon, the look of a disabled
  // button, clicks ignored.
  void set_busy(bool busy);
  bool busy() const { return busy_; }

  // As wide as the widest of these labels needs, whichever is shown, so a
  // button whose label changes does not move what is beside it.
  void keep_room_for(const QStringList& labels);

  // Room for the wider gap between icon and label.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void refresh_icon();
  void refresh_text();
  void refresh_name();
  void repolish();

  QString label_;
  // The accessible name this class gave; another one is the owner's.
  QString own_name_;
  QStringList room_for_;
  std::string icon_path_;
  std::optional<IconColor> icon_color_;
  Variant variant_ = Variant::Default;
  bool icon_only_ = false;
  bool busy_ = false;
  QTimer* spin_ = nullptr;
  std::shared_ptr<IconRotation> rotation_;
};

// An icon-only ghost button with a tooltip.
Button* icon_button(std::string_view icon_path, const QString& tooltip,
                    IconColor color = IconColor::Foreground, QWidget* parent = nullptr);

// Single-line input whose context menu (Cut, Copy, Paste, Select All, Clear)
// uses the kit's texts. Besides QLineEdit's signals (use textEdited for the
// user's changes) it reports Enter, focus, blur and Escape.
class TextInput : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextInput(QWidget* parent = nullptr);
  // Clears the text as a user edit (emits textEdited, can be undone).
  void clear_as_edit();
  // Shows a stored text of any length: its first kShownChars characters
  // (util/text.h). While what is shown stays as it was set, kept_text()
  // gives the stored text back whole, so showing it never shortens it.
  void set_kept_text(std::string_view text);
  // The stored text while the shown one is unchanged, else what is shown.
  std::string kept_text() const;

 signals:
  // Enter or Return; `secondary` when Ctrl was held.
  void submitted(bool secondary);
  void focused();
  void blurred();
  // Escape. Consumed only while something is connected; otherwise it reaches
  // the parent (a dialog closes).
  void escape_pressed();

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  std::string kept_;
  QString kept_shown_;  // what set_kept_text showed of kept_
};

// A row of toggles (element id = the group's objectName, each toggle's
// objectName its index). A click does not change the toggles itself: it
// reports every toggle's state after the click (the clicked one inverted, the
// others as shown); the owner then calls set_states. A toggle draws its focus
// frame only for a focus the keyboard brought.
class ToggleGroup : public QWidget {
  Q_OBJECT
 public:
  explicit ToggleGroup(QWidget* parent = nullptr);
  // Replaces the toggles' texts (plain text); keeps the states of the first ones.
  void set_labels(const QStringList& labels);
  void set_states(const std::vector<bool>& states);
  std::vector<bool> states() const;
  QPushButton* toggle(int index) const;
  int count() const { return static_cast<int>(buttons_.size()); }

 signals:
  void clicked(const std::vector<bool>& states_after);

 private:
  std::vector<QPushButton*> buttons_;
  std::vector<bool> states_;
};

// A floating panel under (or above) an anchor widget; a click outside closes it.
// Element id of the panel: set by the caller. Screen readers reach it through
// an anchor marked with make_popup_anchor (popup_access.h).
class Popover : public QFrame {
  Q_OBJECT
 public:
  explicit Popover(QWidget* anchor);
  // The content (owned by the popover; the old one is deleted).
  void set_content(QWidget* content);
  QWidget* content() const { return content_; }
  void open();
  bool is_open() const { return isVisible(); }

 signals:
  void closed();

 protected:
  void hideEvent(QHideEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QWidget* anchor_;
  QWidget* content_ = nullptr;
};

// Multi-line text area with the same context menu.
class TextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TextArea(QWidget* parent = nullptr);
  void clear_as_edit();

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
};

// A thin progress bar (0..100); marked as reached, it fills in the success colour.
class ProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressBar(QWidget* parent = nullptr);
  void set_value(double percent);
  double value() const { return value_; }
  void set_reached(bool reached);
  bool reached() const { return reached_; }
  QSize sizeHint() const override { return {120, 8}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double value_ = 0;
  bool reached_ = false;
};

enum class AlertKind { Error, Success, Info };

// A framed line with an icon and a text (error kind: danger colour).
class Alert : public QFrame {
  Q_OBJECT
 public:
  Alert(AlertKind kind, std::string_view icon_path, const QString& text, QWidget* parent = nullptr);
  void set_text(const QString& text);
  QString text() const;

 private:
  QLabel* icon_;
  QLabel* text_;
};

// Gap between a button's icon and its label (Qt's own is 4 px, too tight).
inline constexpr int kIconGap = 8;
inline constexpr int kSmallIconGap = 6;

// Paints a push button whose icon and label stand `gap` px apart, the pair
// centred (or at the left when `left`); the frame comes from the style sheet,
// with the focus frame only for a focus the keyboard brought (key_focus.h).
// Buttons without icon or label are painted the ordinary way.
void paint_button(QPushButton* button, const QStyleOptionButton& option, int gap, bool left);

// Paints a button that stands for a field (a select, a date): its frame
// without the inner focus rectangle (the border shows a focus the keyboard
// brought, as for paint_button), `text`
// elided at the left (muted when it is a placeholder) clear of the
// `reserved_right` px at the right, and the 14 px muted `icon` there.
void paint_field_box(QPushButton* box, const QStyleOptionButton& option, const QString& text,
                     bool placeholder, std::string_view icon, int reserved_right);

// "Collapse (Ctrl+B)": a tooltip naming the key binding.
QString tooltip_with_key(const QString& text, const QString& key);

// A tooltip that shows `text` as typed: tooltips guess rich text from their
// content, so text from a user or the network is escaped and marked as rich.
QString plain_tooltip(const QString& text);

// Re-applies the style sheet after a dynamic property used by it changed;
// nothing for a widget not polished yet, which picks it up when it is.
void repolish(QWidget* w);

// The large title at the head of a page ("page-title"), plain text.
QLabel* page_title(QWidget* parent);

// The font of the widget at `px` pixels and `weight`.
void set_pixel_font(QWidget* w, int px, int weight = QFont::Normal);

// Enter on the focused button presses it, as Space does, in every window of
// the application: the kit's buttons are never default, so Enter alone would
// do nothing there. A held key presses once. Installed by init().
void press_focused_button_on_enter(QApplication& app);

}  // namespace tolva::kit
