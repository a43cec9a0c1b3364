#include "support/tab_walk.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include "support/drive.h"

namespace tolva::test {

namespace {

QString describe(const QWidget* w) {
  return described(w) + QStringLiteral(" %1\u00d7%2").arg(w->width()).arg(w->height());
}

// What a widget draws itself, without its children: a container whose
// child takes the focus next would otherwise change with the child's frame.
QImage own_drawing(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  w->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return image;
}

// The widget's own drawing and its parent's, which may draw the frame
// around it (a list row around its edit area).
struct Look {
  QImage own;
  QImage parent;
  bool operator==(const Look&) const = default;
};

Look look(QWidget* w) {
  return {own_drawing(w), w->parentWidget() ? own_drawing(w->parentWidget()) : QImage()};
}

bool in_sight(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(p);
    if (!area || !area->viewport()->isAncestorOf(w)) continue;
    const QWidget* view = area->viewport();
    const QRect at(w->mapTo(view, QPoint(0, 0)), w->size());
    const QRect seen = view->rect();
    const bool fits = at.width() <= seen.width() && at.height() <= seen.height();
    if (fits ? !seen.contains(at) : !seen.intersects(at)) return false;
  }
  return true;
}

std::vector<TabStop> walk(QWidget* window, QWidget* start, int max, Qt::Key key, bool& closed) {
  std::vector<TabStop> stops;
  closed = false;
  // Each walk starts with every view at its start, as a page first shows.
  for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
  }
  start->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  settle();
  Look focused_look;
  for (int i = 0; i < max; ++i) {
    QWidget* from = QApplication::focusWidget();
    if (!from) break;
    // Text areas too: Tab leaves them as it leaves every other control.
    QTest::keyClick(from, key);
    settle();
    // The stop before, now that the focus has passed on.
    if (!stops.empty() && stops.back().widget && stops.back().widget->isVisible())
      stops.back().shows_focus = look(stops.back().widget) != focused_look;
    QWidget* now = QApplication::focusWidget();
    if (now == start) {
      closed = true;
      break;
    }
    if (!now || now->window() != window) break;
    focused_look = look(now);
    stops.push_back({now, describe(now), true, in_sight(now)});
  }
  return stops;
}

}  // namespace

TabWalk tab_walk(QWidget* window, QWidget* start, int max) {
  TabWalk out;
  out.forward = walk(window, start, max, Qt::Key_Tab, out.forward_closed);
  out.backward = walk(window, start, max, Qt::Key_Backtab, out.backward_closed);
  return out;
}

bool is_scroll_area(const QWidget* w) {
  if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)) return false;
  if (qobject_cast<const QAbstractScrollArea*>(w)) return true;
  auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
  return area && area->viewport() == w && !qobject_cast<const QPlainTextEdit*>(area) &&
         !qobject_cast<const QTextEdit*>(area);
}

QStringList blank_stops(const std::vector<TabStop>& stops) {
  QStringList blank;
  for (const TabStop& stop : stops) {
    if (stop.widget && is_scroll_area(stop.widget))
      blank << stop.described + QStringLiteral(", a scroll area");
    else if (!stop.shows_focus)
      blank << stop.described + QStringLiteral(", drawn alike without the focus");
    else if (!stop.in_sight)
      blank << stop.described + QStringLiteral(", out of sight");
  }
  return blank;
}

}  // namespace tolva::test
