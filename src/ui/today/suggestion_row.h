#pragma once
// One row of the suggestion list under the timer's description input.
#include <cstddef>
#include <cstdint>
#include <optional>

#include <QString>
#include <QWidget>

namespace tolva::kit {
class ColorDot;
class ElidedLabel;
}  // namespace tolva::kit

namespace tolva::today {

struct SuggestionModel {
  QString description;
  QString task_label;  // empty: no usable task
  std::optional<uint32_t> dot;
  bool highlighted = false;
  friend bool operator==(const SuggestionModel&, const SuggestionModel&) = default;
};

// "suggestion-<index>". It never takes the focus, so pressing it leaves the
// description input focused. The highlighted row has the property
// "highlighted" set.
class SuggestionRow : public QWidget {
  Q_OBJECT
 public:
  SuggestionRow(size_t index, QWidget* parent = nullptr);
  void apply(const SuggestionModel& m);

 signals:
  void pressed(size_t index);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  size_t index_;
  SuggestionModel model_;
  bool applied_ = false;
  kit::ElidedLabel* description_;
  kit::ColorDot* dot_;
  kit::ElidedLabel* task_;
};

}  // namespace tolva::today
