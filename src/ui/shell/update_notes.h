#pragma once
// The release notes in the update confirmation: a caption that scrolls once
// it is taller than a bound, so that long notes neither push the buttons off
// the screen nor are cut off. While it scrolls it is a Tab stop, so that the
// keyboard scrolls it too, ringed when the focus came by the keyboard.
#include <QScrollArea>

class QLabel;

namespace tolva {

class UpdateNotes : public QScrollArea {
  Q_OBJECT
 public:
  explicit UpdateNotes(const QString& notes, QWidget* parent = nullptr);
  QLabel* label() const { return label_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int bound() const;
  // The margin kept for the ring at a width: none where the notes fit.
  int ring_room(int width) const;
  // Whether the notes are taller than the area shows.
  bool scrolls() const;
  void follow_scrolling();

  QLabel* label_;
};

}  // namespace tolva
