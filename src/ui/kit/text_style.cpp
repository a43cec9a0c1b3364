#include "ui/kit/text_style.h"

#include <QLabel>
#include <QTextBoundaryFinder>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

void make_caption(QLabel* label) {
  set_style_role(label, StyleRole::Caption);
  label->setTextFormat(Qt::PlainText);
  // Styled at once: a caption has its muted colours before it is shown.
  restyle(label);
}

QLabel* caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  make_caption(label);
  return label;
}

void set_pixel_font(QWidget* w, int px, int weight) {
  QFont f = w->font();
  f.setPixelSize(px);
  f.setWeight(static_cast<QFont::Weight>(weight));
  w->setFont(f);
}

namespace {

constexpr QChar kZeroWidthSpace(0x200B);
constexpr QChar kWordJoiner(0x2060);
constexpr QChar kNoBreakSpace(0x00A0);

}  // namespace

QString wrappable_path(const QString& path) {
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, path);
  QString out;
  out.reserve(path.size() * 2);
  for (qsizetype i = 0; i < path.size(); ++i) {
    if (i > 0) {
      if (path[i - 1] == QLatin1Char('/'))
        out += kZeroWidthSpace;
      else if (lines.setPosition(i); lines.isAtBoundary())
        out += kWordJoiner;
    }
    out += path[i] == QLatin1Char(' ') ? kNoBreakSpace : path[i];
  }
  return out;
}

QLabel* page_title(QWidget* parent) {
  auto* title = new QLabel(parent);
  title->setObjectName("page-title");
  title->setTextFormat(Qt::PlainText);
  set_pixel_font(title, rem(1.25), QFont::DemiBold);
  return title;
}

}  // namespace tolva::kit
