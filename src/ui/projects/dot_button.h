#pragma once
// A task's colour button on its row.
#include <cstdint>

#include <QAbstractButton>

namespace tolva::kit {
class ColorDot;
}

namespace tolva::projects {

// The round button showing a task's colour (0.75 rem across); a click opens
// the picker (color_picker.h). Screen readers find the open picker as its
// child (popup_access.h).
class DotButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit DotButton(QWidget* parent = nullptr);
  void set_color(uint32_t rgb);
  uint32_t color() const { return color_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  uint32_t color_ = 0;
  kit::ColorDot* dot_;
};

}  // namespace tolva::projects
