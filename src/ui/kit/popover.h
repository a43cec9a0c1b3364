#pragma once
// A floating panel anchored to a widget.
#include <QFrame>

namespace tolva::kit {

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

}  // namespace tolva::kit
