/*
 * Encodes a dragged task as "<pid>\n<task id>\n<name>" under the page's MIME type. It decodes such
 * a payload only when the pid is this process's, and paints the card that follows the pointer.
 * run_task_drag joins these: the payload, a preview at the source's device pixel ratio, the hot
 * spot, and a QDrag::exec that offers only a move.
 */
#include "ui/projects/task_drag.h"

#include <charconv>

#include <QCoreApplication>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "ui/kit/elided_label.h"
#include "ui/kit/theme.h"

namespace tolva::projects {

namespace {

// The transparent border around the card that leaves room for its shadow.
constexpr int kShadowMargin = 8;
constexpr qreal kRadius = 6;  // 0.375 rem
constexpr int kPadX = 12;     // 0.75 rem
constexpr int kPadY = 6;      // 0.375 rem
constexpr int kMaxTextWidth = 320;

// One soft shadow: black at `alpha` (0..1), offset down by `dy`, `blur` wide,
// grown by `spread`, approximated by rings of falling strength.
void paint_shadow(QPainter& p, const QRectF& card, qreal dy, qreal blur, qreal spread,
                  qreal alpha) {
  // Paints from the outermost ring in. Each ring is filled at alpha/steps, so the rings build up
  // towards the centre. With blur 6 and spread −1 there are 6 rings, growing from 2 px out to −0.5
  // px.
  const int steps = std::max(1, static_cast<int>(blur));
  for (int i = steps; i >= 1; --i) {
    const qreal grow = spread + blur * i / steps / 2;
    const QRectF r = card.adjusted(-grow, -grow + dy, grow, grow + dy);
    QColor c(0, 0, 0);
    c.setAlphaF(static_cast<float>(alpha / steps));
    QPainterPath path;
    // The corner radius grows with each ring, so the rounded rings stay concentric.
    path.addRoundedRect(r, kRadius + grow, kRadius + grow);
    p.fillPath(path, c);
  }
}

}  // namespace

QMimeData* task_mime_data(const DraggedTask& task) {
  auto* data = new QMimeData;
  // The process id keeps drags of another running copy of the program out:
  // their task ids belong to another database.
  QByteArray bytes = QByteArray::number(QCoreApplication::applicationPid());
  bytes.append('\n');
  bytes.append(QByteArray::number(static_cast<qlonglong>(task.task_id)));
  bytes.append('\n');
  // The name comes last and takes the rest of the bytes, so a newline inside it does no harm.
  bytes.append(task.name.data(), static_cast<qsizetype>(task.name.size()));
  data->setData(QString::fromLatin1(kTaskMimeType), bytes);
  return data;
}

std::optional<DraggedTask> dragged_task(const QMimeData* data) {
  if (!data || !data->hasFormat(QString::fromLatin1(kTaskMimeType))) return std::nullopt;
  const QByteArray bytes = data->data(QString::fromLatin1(kTaskMimeType));
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  // "<pid>\n<task id>\n<name>"
  auto number = [&](auto& out) {
    auto [stop, ec] = std::from_chars(p, end, out);
    if (ec != std::errc() || stop == p || stop == end || *stop != '\n') return false;
    p = stop + 1;
    return true;
  };
  qint64 pid = 0;
  DraggedTask task;
  if (!number(pid) || pid != QCoreApplication::applicationPid() || !number(task.task_id))
    return std::nullopt;
  // The name may be empty: "123\n45\n" decodes with an empty name.
  task.name.assign(p, static_cast<size_t>(end - p));
  return task;
}

QPixmap drag_preview(const QString& name, const QFont& font, qreal dpr) {
  const QFontMetrics fm(font);
  const QString text = fm.elidedText(name, Qt::ElideRight, kMaxTextWidth);
  // For example, 100 px of text in a 16 px high font gives a 124×28 card, inside a 140×44 logical
  // pixmap, or 280×88 device pixels at ratio 2.
  const QSize card(fm.horizontalAdvance(text) + 2 * kPadX, fm.height() + 2 * kPadY);
  const QSize size = card + QSize(2 * kShadowMargin, 2 * kShadowMargin);
  QPixmap pixmap(size * dpr);
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::transparent);

  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const kit::Palette& pal = kit::palette();
  // The half-pixel offset and the 1 px shrink put the 1 px border on pixel centres.
  const QRectF r(kShadowMargin + 0.5, kShadowMargin + 0.5, card.width() - 1, card.height() - 1);
  // Two shadows of the same strength are layered: a wider, lower one and a tighter, closer one.
  paint_shadow(p, r, 4, 6, -1, 0.10);
  paint_shadow(p, r, 2, 4, -2, 0.10);
  p.setPen(QPen(pal.border, 1));
  p.setBrush(pal.background);
  p.drawRoundedRect(r, kRadius, kRadius);
  p.setFont(font);
  p.setPen(pal.foreground);
  p.drawText(
      QRectF(kShadowMargin + kPadX, kShadowMargin + kPadY, card.width() - 2 * kPadX, fm.height()),
      Qt::AlignLeft | Qt::AlignVCenter, text);
  return pixmap;
}

QPoint drag_hot_spot(const QPixmap& preview) {
  const QSizeF logical = preview.deviceIndependentSize();
  // Worked out in logical units: x = 8 + 6 = 14, halfway into the left padding. y is the logical
  // middle, so the ratio does not double it.
  return QPoint(kShadowMargin + kPadX / 2, static_cast<int>(logical.height() / 2));
}

Qt::DropAction run_task_drag(QWidget* source, const DraggedTask& task) {
  auto* drag = new QDrag(source);
  drag->setMimeData(task_mime_data(task));
  const QPixmap preview =
      drag_preview(kit::shown_text(task.name), source->font(), source->devicePixelRatioF());
  drag->setPixmap(preview);
  drag->setHotSpot(drag_hot_spot(preview));
  // Blocks in the drag's own loop. Move is the only action offered and the default.
  return drag->exec(Qt::MoveAction, Qt::MoveAction);
}

}  // namespace tolva::projects
