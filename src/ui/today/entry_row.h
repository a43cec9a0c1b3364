#pragma once
// One entry of the Today list: its colour dot, description and task (the
// part that opens the entry form), its times, its duration and the button
// that starts the same work again. The row is a Tab stop of its own (Enter
// or Space opens it), read as an item of its day's list (day_access.h).
#include <cstdint>
#include <optional>

#include <QLabel>
#include <QString>
#include <QWidget>

#include "model/records.h"
#include "ui/kit/button.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/figure_label.h"

namespace tolva::kit {
class ColorDot;
}

namespace tolva::today {

struct RowModel {
  Entry entry;
  QString description;  // or the "no description" text
  bool no_description = false;
  QString task_label;  // empty: none
  std::optional<uint32_t> dot;
  QString range;
  QString duration;
  QString tip;
  QString continue_tip;  // "Start again" in the current language
  bool running = false;
  QString name;  // what screen readers read for it (entry_row_name)
  friend bool operator==(const RowModel&, const RowModel&) = default;
};

class EntryRow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 36;
  explicit EntryRow(int64_t id, QWidget* parent = nullptr);
  void apply(const RowModel& m);
  const RowModel& model() const { return model_; }
  QSize sizeHint() const override;

 signals:
  void edit_requested(const tolva::Entry& entry);
  void continue_requested(const tolva::Entry& entry);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  RowModel model_;
  bool applied_ = false;
  kit::ColorDot* dot_;
  QWidget* edit_;
  kit::ElidedLabel* description_;
  kit::ElidedLabel* task_;
  QLabel* range_;
  kit::FigureLabel* duration_;
  kit::Button* continue_;

 public:
  QWidget* continue_button() const { return continue_; }
};

}  // namespace tolva::today
