#pragma once
// The pill-shaped bar of one day: its worked pieces in their tasks' colours
// and its breaks striped.
#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

namespace tolva::today {

struct PieceModel {
  bool gap = false;
  std::optional<uint32_t> color;  // worked piece: none = muted
  float left = 0;
  float width = 0;
  QString tip;
  friend bool operator==(const PieceModel&, const PieceModel&) = default;
};

// Each piece is also a transparent child widget named "segment-<n>" that
// carries the piece's tooltip.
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

}  // namespace tolva::today
