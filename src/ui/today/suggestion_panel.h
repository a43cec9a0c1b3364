#pragma once
// The floating panel under the description input ("suggestions"): one
// SuggestionRow per suggestion, in a rounded box with a soft shadow.
#include <cstddef>
#include <vector>

#include <QWidget>

#include "ui/today/suggestion_row.h"

class QVBoxLayout;

namespace tolva::today {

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
