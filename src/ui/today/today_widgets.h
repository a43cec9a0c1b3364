#pragma once
// The retained widgets of the Today page. Each takes a plain description of
// what it shows (a *Model) and changes only what differs, so a redraw while a
// timer runs touches a few labels and nothing else.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QLabel>
#include <QWidget>

#include "model/records.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/widgets.h"

class QHBoxLayout;
class QVBoxLayout;
class QScrollArea;

namespace tolva::today {

using kit::set_pixel_font;
// A frameless scroll area that scrolls only up and down.
QScrollArea* plain_scroll_area(QWidget* parent);

// A plain widget that draws 1 px borders in the theme's border colour.
class Edged : public QWidget {
  Q_OBJECT
 public:
  enum Edge { Left = 1, Bottom = 2 };
  Edged(int edges, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int edges_;
};

// --- day bar ------------------------------------------------------------

struct PieceModel {
  bool gap = false;
  std::optional<uint32_t> color;  // worked piece: none = muted
  float left = 0;
  float width = 0;
  QString tip;
  friend bool operator==(const PieceModel&, const PieceModel&) = default;
};

// The pill-shaped bar of one day. Each piece is also a transparent child
// widget named "segment-<n>" that carries the piece's tooltip.
class DayBar : public QWidget {
  Q_OBJECT
 public:
  explicit DayBar(QWidget* parent = nullptr);
  void set_pieces(std::vector<PieceModel> pieces, int64_t day_number);
  const std::vector<PieceModel>& pieces() const { return pieces_; }
  QSize sizeHint() const override { return {200, 10}; }
  // The rectangle a piece is drawn in.
  QRectF piece_rect(size_t index) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void place_children();
  std::vector<PieceModel> pieces_;
  std::vector<QWidget*> hit_;
  int64_t day_number_ = 0;
};

// --- entry rows ---------------------------------------------------------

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
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  RowModel model_;
  bool applied_ = false;
  // The dot is painted by the row itself: fewer widgets keep a long list quick to show.
  QWidget* edit_;
  kit::ElidedLabel* description_;
  kit::ElidedLabel* task_;
  QLabel* range_;
  kit::FigureLabel* duration_;
  kit::Button* continue_;

 public:
  QWidget* edit_area() const { return edit_; }
  QWidget* continue_button() const { return continue_; }
};

// --- day groups ---------------------------------------------------------

struct GroupModel {
  int64_t day_number = 0;
  QString label;
  QString breaks;  // empty: hidden
  QString total;
  bool show_bar = false;
  std::vector<PieceModel> pieces;
  std::vector<RowModel> rows;
};

class DayGroupWidget : public QWidget {
  Q_OBJECT
 public:
  DayGroupWidget(int64_t day_number, QWidget* parent = nullptr);
  // True when rows were added, removed or reordered.
  bool apply(const GroupModel& m);
  // Height of the header with (or without) the day bar, before any group is laid out.
  static int estimated_head_height(bool with_bar);
  int head_height() const;
  // The rows' focusable parts in shown order, linked after `prev`; returns the last one.
  QWidget* chain_focus(QWidget* prev) const;
  QWidget* first_focus() const;
  QWidget* last_focus() const;
  int64_t day_number() const { return day_number_; }
  DayBar* bar() const { return bar_; }
  // Called for every row created, so the page can connect its handlers.
  std::function<void(EntryRow*)> on_new_row;

 private:
  int64_t day_number_;
  QWidget* head_;
  QLabel* label_;
  QLabel* breaks_;
  kit::FigureLabel* total_;
  DayBar* bar_;
  QVBoxLayout* rows_layout_;
  std::vector<EntryRow*> rows_;  // in shown order
};

// --- suggestions --------------------------------------------------------

struct SuggestionModel {
  QString description;
  QString task_label;  // empty: no usable task
  std::optional<uint32_t> dot;
  bool highlighted = false;
  friend bool operator==(const SuggestionModel&, const SuggestionModel&) = default;
};

// One row of the suggestion list ("suggestion-<index>"). It never takes the
// focus, so pressing it leaves the description input focused.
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

// The floating panel under the description input ("suggestions").
class SuggestionPanel : public QWidget {
  Q_OBJECT
 public:
  explicit SuggestionPanel(QWidget* parent = nullptr);
  void apply(const std::vector<SuggestionModel>& rows);
  size_t row_count() const { return rows_.size(); }

 signals:
  void pressed(size_t index);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QVBoxLayout* layout_;
  std::vector<SuggestionRow*> rows_;
};

}  // namespace tolva::today
