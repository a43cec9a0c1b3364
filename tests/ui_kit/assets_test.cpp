/*
 * Checks the bundled icon assets and the helpers that turn them into pixmaps and icons.
 * AppAssets::load maps a path to a result that either succeeds with optional bytes or fails with a
 * message quoting the path. AppAssets::list returns the sorted default icons followed by five own
 * icons in a fixed order. Own icons resolve only by their exact slash path, while default icons
 * also resolve with backslashes. kit::render_icon and kit::icon draw an icon in a requested colour
 * at a device pixel ratio, and give a null icon for an unknown path.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QSvgRenderer>

#include "ui/kit/icons.h"

namespace tolva {
namespace {

// Gives an empty view both on failure and when the path yields no bytes, so a later comparison
// fails instead of dereferencing nothing; the failure output names the path.
std::string_view bytes_of(std::string_view path) {
  auto r = AppAssets::load(path);
  EXPECT_TRUE(r.ok()) << path;
  if (!r.ok() || !r.value()) return {};
  return *r.value();
}

TEST(AppAssets, OwnIconsAreServedByExactPath) {
  const auto download = bytes_of("icons/download.svg");
  const auto trash = bytes_of("icons/trash.svg");
  EXPECT_NE(download.find("<svg"), std::string_view::npos);
  // Two different icons must not share one set of bytes.
  EXPECT_NE(trash, download);
  // The same bytes every time: static data, not a copy.
  EXPECT_EQ(bytes_of("icons/trash.svg").data(), trash.data());
}

TEST(AppAssets, EmptyPathHasNoBytesAndUnknownPathFails) {
  auto empty = AppAssets::load("");
  ASSERT_TRUE(empty.ok());
  // An empty path succeeds with no bytes, which is not the same as an unknown path: that fails,
  // and its message quotes the path exactly as it was given.
  EXPECT_FALSE(empty.value().has_value());

  auto missing = AppAssets::load("icons/no-such-icon.svg");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "could not find asset at path \"icons/no-such-icon.svg\"");
}

TEST(AppAssets, BackslashesReachDefaultIconsButNotOwnIcons) {
  // A backslash separator reaches a default icon and gives the same bytes as its slash form.
  auto chevron = AppAssets::load("icons\\chevron-down.svg");
  ASSERT_TRUE(chevron.ok());
  ASSERT_TRUE(chevron.value().has_value());
  EXPECT_EQ(*chevron.value(), bytes_of("icons/chevron-down.svg"));

  // An own icon is found only under its exact slash path, and the error quotes the path with the
  // backslash kept.
  auto trash = AppAssets::load("icons\\trash.svg");
  ASSERT_FALSE(trash.ok());
  EXPECT_EQ(trash.error(), "could not find asset at path \"icons\\trash.svg\"");
}

TEST(AppAssets, ListsDefaultsInByteOrderThenOwnIcons) {
  // Only the own icons start with "icons/arch", and they keep their own order. Byte order would
  // put archive-restore.svg first, because '-' (0x2D) sorts before '.' (0x2E).
  const auto arch = AppAssets::list("icons/arch");
  EXPECT_EQ(arch,
            (std::vector<std::string_view>{"icons/archive.svg", "icons/archive-restore.svg"}));

  const auto all = AppAssets::list("");
  ASSERT_GT(all.size(), 5u);
  // The last five entries are the own icons. Everything before them must be strictly ascending
  // (sorted, with no equal neighbours) and must share no path with the own icons.
  const std::vector<std::string_view> own(all.end() - 5, all.end());
  EXPECT_EQ(own, (std::vector<std::string_view>{"icons/archive.svg", "icons/archive-restore.svg",
                                                "icons/trash.svg", "icons/grip-vertical.svg",
                                                "icons/download.svg"}));
  const std::vector<std::string_view> defaults(all.begin(), all.end() - 5);
  EXPECT_TRUE(std::is_sorted(defaults.begin(), defaults.end()));
  EXPECT_EQ(std::adjacent_find(defaults.begin(), defaults.end()), defaults.end());
  for (auto p : own) EXPECT_EQ(std::count(defaults.begin(), defaults.end(), p), 0) << p;
  // Every listed path loads.
  for (auto p : all) EXPECT_TRUE(AppAssets::load(p).ok()) << p;
  // A prefix that matches nothing gives an empty list, not a failure.
  EXPECT_TRUE(AppAssets::list("nothing/").empty());
}

TEST(AppAssets, EveryIconThePagesNameExists) {
  // Every name the pages refer to must load with bytes present, whether it is a default icon or an
  // own icon.
  for (const char* name : {"layout-dashboard",
                           "chart-pie",
                           "folder",
                           "settings",
                           "panel-left-open",
                           "panel-left-close",
                           "play",
                           "square",
                           "plus",
                           "inbox",
                           "circle-x",
                           "check",
                           "delete",
                           "chevron-left",
                           "chevron-right",
                           "chevron-down",
                           "rotate-cw",
                           "folder-open",
                           "loader",
                           "x",
                           "circle-check",
                           "download",
                           "archive",
                           "archive-restore",
                           "trash",
                           "grip-vertical"}) {
    const std::string path = std::string("icons/") + name + ".svg";
    auto r = AppAssets::load(path);
    EXPECT_TRUE(r.ok() && r.value().has_value()) << path;
  }
}

TEST(AppAssets, EveryIconIsALineDrawingInTheCurrentColor) {
  // The attribute checks are plain substring searches, so the order of attributes in the tag does
  // not matter, but exact spelling and quoting do.
  for (auto path : AppAssets::list("")) {
    const std::string svg(bytes_of(path));
    EXPECT_NE(svg.find("viewBox=\"0 0 24 24\""), std::string::npos) << path;
    EXPECT_NE(svg.find("width=\"24\" height=\"24\""), std::string::npos) << path;
    EXPECT_NE(svg.find("fill=\"none\""), std::string::npos) << path;
    EXPECT_NE(svg.find("stroke=\"currentColor\""), std::string::npos) << path;
    EXPECT_NE(svg.find("stroke-width=\"2\""), std::string::npos) << path;
    EXPECT_NE(svg.find("stroke-linecap=\"round\""), std::string::npos) << path;
    EXPECT_NE(svg.find("stroke-linejoin=\"round\""), std::string::npos) << path;
    // Parsing with QSvgRenderer catches broken markup that the substring checks would let through.
    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    EXPECT_TRUE(renderer.isValid()) << path;
  }
}

TEST(Icons, RenderInTheRequestedColorAtTheDevicePixelRatio) {
  // A logical size of 16x16 at ratio 2.0 gives a 32x32 device pixmap that carries ratio 2.
  const QPixmap pm = kit::render_icon("icons/square.svg", QColor(255, 0, 0), QSize(16, 16), 2.0);
  EXPECT_EQ(pm.size(), QSize(32, 32));
  EXPECT_EQ(pm.devicePixelRatio(), 2.0);
  const QImage img = pm.toImage();
  // The scan stops at the first nearly opaque, strongly red pixel; the loose thresholds accept
  // blended edge pixels as well as exact red.
  bool red = false;
  for (int y = 0; y < img.height() && !red; ++y)
    for (int x = 0; x < img.width() && !red; ++x) {
      const QColor c = img.pixelColor(x, y);
      red = c.alpha() > 200 && c.red() > 200 && c.green() < 40 && c.blue() < 40;
    }
  EXPECT_TRUE(red);

  const QIcon icon = kit::icon("icons/play.svg");
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
  // An unknown path gives a null icon, not a failure.
  EXPECT_TRUE(kit::icon("icons/none.svg").isNull());
}

}  // namespace
}  // namespace tolva
