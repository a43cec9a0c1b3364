#pragma once
// The name of a project or task in its row.
#include "ui/kit/elided_label.h"

namespace tolva::projects {

// A name that starts editing when clicked, or with Enter, Space or F2 while
// focused. One line, cut with "…" (the whole name is then its tooltip). Its
// focus ring stands off the text as a sidebar entry's does: kTextInset px
// across (the 1 px ring and 8 px of padding), 5 px of padding above and
// below the line; the label keeps that room at both ends.
class NameLabel : public kit::ElidedLabel {
  Q_OBJECT
 public:
  static constexpr int kTextInset = 9;
  explicit NameLabel(QWidget* parent = nullptr);

 signals:
  void activated();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace tolva::projects
