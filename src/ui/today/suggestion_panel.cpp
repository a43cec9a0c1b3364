/*
 * Keeps a column of SuggestionRow widgets in step with a list of models and paints the rounded,
 * shadowed box behind them. apply grows or shrinks the rows to the model count and reuses existing
 * rows by position. Each row's press is forwarded as the panel's pressed signal, carrying that
 * row's index.
 */
#include "ui/today/suggestion_panel.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/today/suggestion_row.h"

namespace tolva::today {

SuggestionPanel::SuggestionPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("suggestions");
  setFocusPolicy(Qt::NoFocus);
  layout_ = new QVBoxLayout(this);
  // Room for the drawn shadow around the panel.
  layout_->setContentsMargins(3, kit::rem(0.25) + 1, 3, kit::rem(0.25) + 4);
  layout_->setSpacing(0);
}

void SuggestionPanel::apply(const std::vector<SuggestionModel>& models) {
  // Rows are removed only from the end, so every row that stays keeps an index equal to its
  // position.
  while (rows_.size() > models.size()) {
    SuggestionRow* r = rows_.back();
    rows_.pop_back();
    layout_->removeWidget(r);
    retire(r);  // may be the row whose press led here
  }
  while (rows_.size() < models.size()) {
    // A new row's index is rows_.size() before the push, which is its position in the column.
    auto* r = new SuggestionRow(rows_.size(), this);
    connect(r, &SuggestionRow::pressed, this, &SuggestionPanel::pressed);
    layout_->addWidget(r);
    r->show();
    rows_.push_back(r);
  }
  for (size_t i = 0; i < models.size(); ++i) rows_[i]->apply(models[i]);
}

void SuggestionPanel::paintEvent(QPaintEvent*) {
  const kit::Palette& pal = kit::palette();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRectF body = QRectF(rect()).adjusted(3, 1, -3, -4);
  // A soft shadow: a few widening translucent outlines below the panel.
  for (int i = 3; i >= 1; --i) {
    QColor s(0, 0, 0, kit::Theme::instance().mode() == kit::ThemeMode::Dark ? 40 : 18);
    p.setPen(Qt::NoPen);
    p.setBrush(s);
    // For i = 3 the outline reaches 2 px out at each side and 3 px below the body. The 3 px side
    // and 4 px bottom insets of body, matched by the layout margins, leave room for it.
    p.drawRoundedRect(body.adjusted(-i + 1, i - 1, i - 1, i), 8 + i, 8 + i);
  }
  p.setPen(QPen(pal.border, 1));
  p.setBrush(pal.background);
  p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace tolva::today
