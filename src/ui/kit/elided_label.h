#pragma once
// A one-line plain-text label that may become narrower than its text and then
// ends it with "…". It is a QLabel, so the style sheet's label rules (colour,
// size) reach it. However long its text, it lays out at most its first
// kShownChars characters (util/text.h).
#include <string_view>

#include <QLabel>

namespace tolva::kit {

// What a place that draws a description or a name shows of it: the text, or
// its first kShownChars characters and "…". The stored text stays whole.
QString shown_text(std::string_view utf8);
QString shown_text(const QString& text);

class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  // Shrinks to nothing unless told to keep some width; grows with its text
  // (size policy: ignored horizontally, so a layout gives it the room left).
  explicit ElidedLabel(QWidget* parent = nullptr);
  // Keeps up to `px` of its text's width before it is cut (0: nothing), so a
  // neighbour is cut first.
  void set_kept_width(int px);
  // Never narrower than "…" (up to its maximum width).
  void keep_ellipsis(bool on);
  // The text as drawn at the current width.
  QString shown_text() const;
  // The part of the text it lays out: shown_text(text()).
  const QString& bounded_text() const;

  // The whole text's width (at most the maximum width), and the kept width.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  // A label that takes the focus would have QLabel lay out its whole text
  // for selecting: this one is never selectable, so focus changes skip that.
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  int kept_width_ = 0;
  bool keeps_ellipsis_ = false;
  // The text bounded_ was made from; holding it keeps its buffer, so a new
  // text never shares its address.
  mutable QString source_;
  mutable QString bounded_;
};

}  // namespace tolva::kit
