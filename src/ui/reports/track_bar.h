#pragma once
// A rounded track with a fill from the left: the bars of the week table.
#include <cstdint>
#include <optional>

#include <QWidget>

namespace tolva::reports {

// A rounded track with a fill from the left, in theme colours by default.
class TrackBar : public QWidget {
  Q_OBJECT
 public:
  TrackBar(int width, int height, QWidget* parent = nullptr);
  void set_fill(float fraction);
  // The fill's colour: a task colour, else the role below.
  enum class Role : uint8_t { Primary, Success, MutedForeground, FadedTask };
  void set_fill_color(std::optional<uint32_t> rgb, Role role);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  float fill_ = 0;
  std::optional<uint32_t> rgb_;
  Role role_ = Role::Primary;
};

}  // namespace tolva::reports
