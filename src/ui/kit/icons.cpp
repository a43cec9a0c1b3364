/*
 * Looks up embedded SVG documents by path and turns them into themed icons. AppAssets::load checks
 * the program's own icons first, then binary-searches the sorted kit table. The kit's icon
 * functions wrap the found SVG in SvgIconEngine, which writes a colour into the SVG text and
 * renders it at each requested size, caching unrotated pixmaps in QPixmapCache. With a colour role
 * the colour is read from the theme's palette at paint time, so a theme change reaches existing
 * icons on their next paint. A shared IconRotation lets a caller turn an icon between paints.
 */
#include "ui/kit/icons.h"

#include <algorithm>
#include <memory>
#include <string>

#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include "ui/kit/icon_table.h"
#include "ui/kit/icon_util.h"
#include "ui/kit/theme.h"

namespace tolva {

using icon_table::IconData;

Result<std::optional<std::string_view>> AppAssets::load(std::string_view path) {
  for (std::size_t i = 0; i < icon_table::own_icon_count; ++i) {
    const IconData& own = icon_table::own_icons[i];
    // Own icons are matched linearly and byte for byte, before the empty check, and without
    // turning backslashes into slashes.
    if (own.path.size() == path.size() && own.path == path) return std::optional(own.svg);
  }
  // An empty path succeeds with no value rather than failing; find_svg treats both outcomes as
  // missing.
  if (path.empty()) return std::optional<std::string_view>();
  std::string normal(path);
  // Backslashes become slashes, so "a\b" finds the kit entry "a/b".
  std::replace(normal.begin(), normal.end(), '\\', '/');
  const IconData* begin = icon_table::kit_icons;
  const IconData* end = begin + icon_table::kit_icon_count;
  // string_view compares bytes as unsigned char: byte order, a proper prefix first.
  const IconData* hit =
      std::lower_bound(begin, end, std::string_view(normal),
                       [](const IconData& a, std::string_view b) { return a.path < b; });
  if (hit != end && hit->path == normal) return std::optional(hit->svg);
  // The message quotes the path as given, before normalising.
  return make_err("could not find asset at path \"" + std::string(path) + "\"");
}

// Lists kit paths first, then the program's own, each in table order, without merging duplicates.
// An empty prefix lists every path. The prefix is not normalised.
std::vector<std::string_view> AppAssets::list(std::string_view prefix) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < icon_table::kit_icon_count; ++i) {
    if (icon_table::kit_icons[i].path.starts_with(prefix))
      out.push_back(icon_table::kit_icons[i].path);
  }
  for (std::size_t i = 0; i < icon_table::own_icon_count; ++i) {
    if (icon_table::own_icons[i].path.starts_with(prefix))
      out.push_back(icon_table::own_icons[i].path);
  }
  return out;
}

namespace kit {

QColor icon_color(IconColor role) {
  const Palette& p = palette();
  switch (role) {
    case IconColor::Foreground:
      return p.foreground;
    case IconColor::Muted:
      return p.muted_foreground;
    case IconColor::Accent:
      return p.accent;
    case IconColor::AccentForeground:
      return p.accent_foreground;
    case IconColor::Danger:
      return p.danger;
    case IconColor::DangerForeground:
      return p.danger_foreground;
    case IconColor::Success:
      return p.success;
  }
  // Reached only for a value outside the enum's named cases.
  return p.foreground;
}

namespace {

QByteArray colored_svg(std::string_view svg, const QColor& color) {
  QByteArray data(svg.data(), static_cast<qsizetype>(svg.size()));
  // Every "currentColor" becomes #rrggbb, which carries no alpha.
  data.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
  // A translucent colour instead adds a stroke-opacity before every stroke-width attribute. Alpha
  // 128 gives stroke-opacity="0.501961". Elements without a stroke-width get no opacity.
  if (color.alpha() != 255) {
    data.replace("stroke-width=",
                 "stroke-opacity=\"" + QByteArray::number(color.alphaF()) + "\" stroke-width=");
  }
  return data;
}

void paint_svg(QPainter* painter, std::string_view svg, const QColor& color, const QRectF& rect,
               qreal rotation) {
  // The SVG is parsed afresh on each paint, with the colour already written in.
  QSvgRenderer renderer(colored_svg(svg, color));
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // Rotates about the rect's centre, so the icon turns in place.
  if (rotation != 0) {
    painter->translate(rect.center());
    painter->rotate(rotation);
    painter->translate(-rect.center());
  }
  renderer.render(painter, rect);
  painter->restore();
}

// Renders the SVG afresh for each size and scale, so icons stay crisp at any
// device pixel ratio, and reads the colour from the theme at paint time.
class SvgIconEngine : public QIconEngine {
 public:
  SvgIconEngine(std::string_view svg, std::optional<IconColor> role, QColor fixed,
                std::shared_ptr<IconRotation> rotation)
      : svg_(svg), role_(role), fixed_(fixed), rotation_(std::move(rotation)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    paint_svg(painter, svg_, color(mode), rect, rotation_ ? rotation_->degrees : 0);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // Delegates to scaledPixmap at scale 1.
    return scaledPixmap(size, mode, state, 1.0);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) override {
    // `size` is already in device pixels here.
    const QColor c = color(mode);
    const qreal angle = rotation_ ? rotation_->degrees : 0;
    // The key combines the SVG's address (one per embedded document), the size, the colour and the
    // angle, so a new theme colour or size renders anew.
    const QString key = QStringLiteral("tolva-icon:%1:%2x%3:%4:%5")
                            .arg(reinterpret_cast<quintptr>(svg_.data()))
                            .arg(size.width())
                            .arg(size.height())
                            .arg(c.rgba())
                            .arg(angle);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) return pm;
    pm = QPixmap(size);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    paint_svg(&painter, svg_, c, QRectF(QPointF(0, 0), size), angle);
    painter.end();
    // Rotated frames are not cached, so a turning loader does not fill the cache with one pixmap
    // per angle.
    if (angle == 0) QPixmapCache::insert(key, pm);
    return pm;
  }

  // A vector icon can be drawn at any requested size.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  // The copy shares the rotation through the shared_ptr, so clones turn together.
  QIconEngine* clone() const override { return new SvgIconEngine(*this); }
  QString key() const override { return QStringLiteral("tolva-svg"); }

 private:
  QColor color(QIcon::Mode mode) const {
    // Disabled icons take the muted foreground whatever their role or fixed colour.
    if (mode == QIcon::Disabled) return palette().muted_foreground;
    return role_ ? icon_color(*role_) : fixed_;
  }

  std::string_view svg_;
  std::optional<IconColor> role_;
  QColor fixed_;
  std::shared_ptr<IconRotation> rotation_;
};

std::optional<std::string_view> find_svg(std::string_view path) {
  // A lookup error and an empty result both become nullopt.
  auto r = AppAssets::load(path);
  if (!r.ok() || !r.value()) return std::nullopt;
  return *r.value();
}

}  // namespace

// An unknown path gives a null QIcon.
QIcon icon(std::string_view path, IconColor role) {
  auto svg = find_svg(path);
  if (!svg) return QIcon();
  return QIcon(new SvgIconEngine(*svg, role, QColor(), nullptr));
}

QIcon icon(std::string_view path, const QColor& color) {
  auto svg = find_svg(path);
  if (!svg) return QIcon();
  return QIcon(new SvgIconEngine(*svg, std::nullopt, color, nullptr));
}

QIcon rotating_icon(std::string_view path, IconColor role, std::shared_ptr<IconRotation> rotation) {
  auto svg = find_svg(path);
  if (!svg) return QIcon();
  return QIcon(new SvgIconEngine(*svg, role, QColor(), std::move(rotation)));
}

QPixmap render_icon(std::string_view path, const QColor& color, QSize logical, qreal dpr) {
  auto svg = find_svg(path);
  // The pixmap holds logical * dpr device pixels and carries that ratio. It is painted in logical
  // coordinates. An unknown path still returns it, transparent, rather than a null pixmap.
  QPixmap pm(logical * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  if (!svg) return pm;
  QPainter painter(&pm);
  paint_svg(&painter, *svg, color, QRectF(QPointF(0, 0), QSizeF(logical)), 0);
  return pm;
}

}  // namespace kit
}  // namespace tolva
