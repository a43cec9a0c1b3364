#pragma once
// A control that hands the focus on as it goes, as a row does before it is
// hidden: for tests of what the focus moving while a page or a scroll area
// is deleted around it reaches.
#include <QPointer>
#include <QWidget>

namespace tolva::test {

class HandsFocusOn : public QWidget {
 public:
  HandsFocusOn(QWidget* to, QWidget* parent) : QWidget(parent), to_(to) {}
  ~HandsFocusOn() override {
    if (to_) to_->setFocus();
  }

 private:
  QPointer<QWidget> to_;
};

}  // namespace tolva::test
