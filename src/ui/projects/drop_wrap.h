#pragma once
// A row part that is a drop zone.
#include <QWidget>

class QHBoxLayout;

namespace tolva::projects {

// `inset` px of room at the left, 0.75 rem at the right, and the 2 px drop
// line over its top edge while it is marked.
class DropWrap : public QWidget {
  Q_OBJECT
 public:
  DropWrap(int inset, QWidget* parent);
  QHBoxLayout* box() const { return box_; }
  void set_marked(bool on);
  bool marked() const { return marked_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QHBoxLayout* box_;
  int inset_;
  bool marked_ = false;
};

}  // namespace tolva::projects
