#pragma once
// The Today page as the shell holds it.
#if defined(TOLVA_WITH_TODAY_VIEW)
#include "ui/today/today_view.h"
namespace tolva {
using TodayPage = TodayView;
}
#else
#include <QWidget>

#include "tracker/tracker.h"

class QLabel;

namespace tolva {

// Stands in for the Today page until it is built.
class TodayPlaceholder : public QWidget {
 public:
  TodayPlaceholder(Tracker& tracker, QWidget* window, QWidget* parent = nullptr);

 private:
  Tracker& tracker_;
  QLabel* title_;
  Tracker::Subscription subscription_;
};
using TodayPage = TodayPlaceholder;

}  // namespace tolva
#define TOLVA_TODAY_PLACEHOLDER 1
#endif
