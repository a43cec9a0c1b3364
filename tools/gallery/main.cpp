// tolva-gallery: pictures of the kit's widgets and of the entry form, light
// and dark, for reviewing the look without a display. Not part of the
// application; the entry form works on a database of its own, made in a
// temporary folder and removed again.
//
//   tolva-gallery --out DIR [--scale N]
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "i18n/i18n.h"
#include "pictures.h"
#include "ui/kit/kit.h"
#include "ui/kit/theme.h"

namespace tolva::gallery {

void wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool save(const QPixmap& pixmap, const QString& dir, const QString& name) {
  const QString path = QDir(dir).filePath(name + ".png");
  const bool ok = !pixmap.isNull() && pixmap.save(path, "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toStdString().c_str());
  return ok;
}

bool save(QWidget* w, const QString& dir, const QString& name) {
  return save(w ? w->grab() : QPixmap(), dir, name);
}

}  // namespace tolva::gallery

namespace {

int usage() {
  std::fprintf(stderr, "usage: tolva-gallery --out DIR [--scale N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tolva;
  std::string out_dir;
  std::string scale = "1";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view a = argv[i];
    if (a == "--out")
      out_dir = argv[i + 1];
    else if (a == "--scale")
      scale = argv[i + 1];
    else
      return usage();
  }
  if (out_dir.empty() || argc % 2 == 0) return usage();

  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(scale));
  QApplication app(argc, argv);
  kit::init(app);
  apply_language(Language::En);
  std::filesystem::create_directories(out_dir);
  const QString out = QString::fromStdString(out_dir);

  bool ok = true;
  for (auto [theme, name] :
       {std::pair{kit::ThemeChoice::Light, "light"}, std::pair{kit::ThemeChoice::Dark, "dark"}}) {
    kit::Theme::instance().apply(theme);
    ok &= gallery::kit_pictures(out, QString::fromLatin1(name));
  }
  QTemporaryDir data;
  if (!data.isValid()) {
    std::fprintf(stderr, "cannot make a temporary folder\n");
    return 1;
  }
  ok &= gallery::entry_form_pictures(out, data.path());
  return ok ? 0 : 1;
}
