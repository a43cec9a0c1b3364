// What `cmake --install` puts into a prefix: the program, which runs from
// there, and the files a desktop finds it by, each accepted by its validator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include "support/temp_dir.h"
#include "updater/version.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

const fs::path prefix = TOLVA_INSTALL_PREFIX;
const int icon_sizes[] = {16, 24, 32, 48, 64, 128, 256};

struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Runs a validator found on PATH; the status stays -1 when it cannot.
ToolRun run_tool(const QString& tool, const QStringList& args) {
  ToolRun run;
  const QString path = QStandardPaths::findExecutable(tool);
  if (path.isEmpty()) {
    run.err = tool.toStdString() + " is not installed (scripts/setup.sh installs it)";
    return run;
  }
  QProcess process;
  process.start(path, args);
  if (!process.waitForFinished(30000)) {
    run.err = tool.toStdString() + " did not finish";
    return run;
  }
  run.status = process.exitCode();
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

QString text_path(const fs::path& path) { return QString::fromStdString(path.string()); }

// The keys of the desktop entry's main group.
std::map<std::string, std::string> desktop_entry(const fs::path& path) {
  std::map<std::string, std::string> keys;
  QFile file(text_path(path));
  if (!file.open(QIODevice::ReadOnly)) return keys;
  bool in_entry = false;
  while (!file.atEnd()) {
    const std::string line = file.readLine().trimmed().toStdString();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      in_entry = line == "[Desktop Entry]";
      continue;
    }
    const auto eq = line.find('=');
    if (in_entry && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

TEST(InstalledTree, PutsExactlyTheProgramAndItsDesktopFilesUnderThePrefix) {
  std::set<std::string> expected = {
      "bin/tolva",
      "share/applications/tolva.desktop",
      "share/metainfo/tolva.metainfo.xml",
      "share/icons/hicolor/scalable/apps/tolva.svg",
  };
  for (int size : icon_sizes) {
    expected.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                    "/apps/tolva.png");
  }
  std::set<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(prefix)) {
    if (!e.is_directory()) found.insert(fs::relative(e.path(), prefix).string());
  }
  EXPECT_EQ(found, expected);
  const auto perms = fs::status(prefix / "bin" / "tolva").permissions();
  EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none);
}

TEST(InstalledTree, TheInstalledProgramRunsFromThePrefix) {
  // Texts and icons are inside the binary: nothing is looked up beside it.
  test::TempDir data;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", text_path(data.path()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + text_path(data / "no-bus"));
  QProcess process;
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(text_path(data.path()));
  process.start(text_path(prefix / "bin" / "tolva"), {});
  ASSERT_TRUE(process.waitForStarted(5000));
  EXPECT_FALSE(process.waitForFinished(2000));
  EXPECT_TRUE(fs::is_regular_file(data / "tolva" / "tolva.db"));
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

TEST(InstalledTree, TheDesktopEntryValidatesAndNamesTheProgramByItsApplicationId) {
  const fs::path desktop = prefix / "share/applications/tolva.desktop";
  const ToolRun run = run_tool("desktop-file-validate", {text_path(desktop)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");

  // The compositor finds the icon through the entry whose name is the window's
  // application id; under X the window manager matches its WM_CLASS.
  const auto keys = desktop_entry(desktop);
  EXPECT_EQ(keys.count("Exec") ? keys.at("Exec") : "", "tolva");
  EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / "tolva"));
  EXPECT_EQ(keys.count("StartupWMClass") ? keys.at("StartupWMClass") : "", "tolva");
  EXPECT_EQ(keys.count("Icon") ? keys.at("Icon") : "", "tolva");
  for (const char* lang : {"", "[de]", "[fr]", "[es]"}) {
    for (const char* key : {"GenericName", "Comment", "Keywords"}) {
      EXPECT_EQ(keys.count(std::string(key) + lang), 1u) << key << lang;
    }
  }
}

TEST(InstalledTree, TheAppStreamDataValidatesWithOnlyTheApplicationIdWarning) {
  const fs::path meta = prefix / "share/metainfo/tolva.metainfo.xml";
  const ToolRun run =
      run_tool("appstreamcli", {"validate", "--no-net", "--no-color", text_path(meta)});
  ASSERT_GE(run.status, 0) << run.err;
  // The application id "tolva" is fixed, so it is not a reverse domain name.
  std::vector<std::string> findings;
  QString all = QString::fromStdString(run.out + run.err);
  for (const QString& line : all.split('\n')) {
    if (line.startsWith("E:") || line.startsWith("W:")) {
      if (!line.contains(" cid-desktopapp-is-not-rdns ")) findings.push_back(line.toStdString());
    }
  }
  EXPECT_EQ(findings, std::vector<std::string>{}) << all.toStdString();
  EXPECT_TRUE(all.contains("Validation")) << all.toStdString();
}

TEST(InstalledTree, TheAppStreamDataNamesTheEntryTheBinaryAndTheRunningVersion) {
  QFile file(text_path(prefix / "share/metainfo/tolva.metainfo.xml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::map<std::string, std::string> found;
  std::vector<std::string> releases;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const std::string name = xml.name().toString().toStdString();
    if (name == "release") {
      releases.push_back(xml.attributes().value("version").toString().toStdString());
    } else if (name == "id" || name == "launchable" || name == "binary") {
      found[name] = xml.readElementText().toStdString();
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(found["id"], "tolva");
  EXPECT_EQ(found["launchable"], "tolva.desktop");
  EXPECT_EQ(found["binary"], "tolva");
  // The newest release is the version the updater compares against.
  ASSERT_FALSE(releases.empty());
  EXPECT_EQ(releases.front(), std::string(app_version));
}

TEST(InstalledTree, EveryIconSizeIsThatSizeAndThePictureOfTheWindowIcon) {
  const QImage window_icon(TOLVA_WINDOW_ICON);
  ASSERT_EQ(window_icon.size(), QSize(128, 128));
  for (int size : icon_sizes) {
    SCOPED_TRACE(size);
    const std::string px = std::to_string(size);
    const QImage icon(
        text_path(prefix / ("share/icons/hicolor/" + px + "x" + px + "/apps/tolva.png")));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(size, size));
    EXPECT_TRUE(icon.hasAlphaChannel());
    // Transparent corners around the rounded square, as in the window icon.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    // At the smaller of the two sizes the pictures match closely.
    const int n = std::min(size, 128);
    const QImage a = icon.convertToFormat(QImage::Format_ARGB32)
                         .scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = window_icon.convertToFormat(QImage::Format_ARGB32)
                         .scaled(n, n, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double diff = 0;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
        diff += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
      }
    }
    const double mean = diff / (n * n * 4.0);
    EXPECT_LT(mean, 3.0);
  }
}

// dpkg-shlibdeps sees only what the program links; the package has to name
// the owners of what it loads at run time itself.
TEST(InstalledTree, ThePackageDependsOnWhatTheProgramLoadsAtRunTime) {
  QFile config(TOLVA_CPACK_CONFIG);
  ASSERT_TRUE(config.open(QIODevice::ReadOnly)) << TOLVA_CPACK_CONFIG;
  const QRegularExpression line(R"re(^set\(CPACK_DEBIAN_PACKAGE_DEPENDS "(.*)"\)$)re",
                                QRegularExpression::MultilineOption);
  const QRegularExpressionMatch depends = line.match(QString::fromUtf8(config.readAll()));
  ASSERT_TRUE(depends.hasMatch());
  std::set<std::string> named;
  for (const QString& d : depends.captured(1).split(',')) {
    named.insert(d.trimmed().section(' ', 0, 0).toStdString());
  }
  // The Wayland platform plugin, and the libraries of the update check and of
  // its signature check, opened by their sonames.
  for (const char* file :
       {"/qt6/plugins/platforms/libqwayland-egl.so",
        "/qt6/plugins/platforms/libqwayland-generic.so", "/libcurl.so.4", "/libsodium.so.23"}) {
    const ToolRun owner = run_tool("dpkg-query", {"-S", QString("*") + file});
    ASSERT_EQ(owner.status, 0) << file << ": " << owner.err;
    const std::string package =
        QString::fromStdString(owner.out).section(':', 0, 0).trimmed().toStdString();
    EXPECT_EQ(named.count(package), 1u) << file << " comes with " << package;
  }
}

}  // namespace
}  // namespace tolva
