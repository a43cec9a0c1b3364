#include "ui/kit/text_style.h"

#include <vector>

#include <QFontMetrics>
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

namespace {

// Whether the text may break before position i, as line breaking finds it.
bool may_break(QTextBoundaryFinder& finder, qsizetype i) {
  finder.setPosition(i);
  return finder.isAtBoundary();
}

QString wrap_path(const QString& path, const QFontMetrics* metrics, int line_width) {
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, path);
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, path);
  QString out;
  out.reserve(path.size() * 2);
  qsizetype start = 0;  // of the name, which ends after its "/" or with the path
  while (start < path.size()) {
    qsizetype end = path.indexOf(QLatin1Char('/'), start);
    end = end < 0 ? path.size() : end + 1;
    const QString name = path.mid(start, end - start);
    const bool wide = metrics && line_width > 0 && metrics->horizontalAdvance(name) > line_width;
    // In a wide name: where it may break, and where a run between two such
    // places is itself wider than a line, between its characters.
    std::vector<bool> opens(static_cast<size_t>(name.size()), false);
    if (wide) {
      qsizetype run = start;
      for (qsizetype i = start + 1; i <= end; ++i) {
        const bool last = i == end;
        if (!last && !may_break(lines, i)) continue;
        if (!last) opens[static_cast<size_t>(i - start)] = true;
        if (metrics->horizontalAdvance(path.mid(run, i - run)) > line_width) {
          for (qsizetype j = run + 1; j < i; ++j) {
            characters.setPosition(j);
            if (characters.isAtBoundary()) opens[static_cast<size_t>(j - start)] = true;
          }
        }
        run = i;
      }
    }
    for (qsizetype i = start; i < end; ++i) {
      if (i > 0) {
        if (path[i - 1] == QLatin1Char('/')) {
          out += kZeroWidthSpace;
        } else if (wide) {
          if (opens[static_cast<size_t>(i - start)] && !may_break(lines, i)) out += kZeroWidthSpace;
        } else if (may_break(lines, i)) {
          out += kWordJoiner;
        }
      }
      out += !wide && path[i] == QLatin1Char(' ') ? kNoBreakSpace : path[i];
    }
    start = end;
  }
  return out;
}

}  // namespace

QString wrappable_path(const QString& path) { return wrap_path(path, nullptr, 0); }

QString wrappable_path(const QString& path, const QFontMetrics& metrics, int line_width) {
  return wrap_path(path, &metrics, line_width);
}

QLabel* page_title(QWidget* parent) {
  auto* title = new QLabel(parent);
  title->setObjectName("page-title");
  title->setTextFormat(Qt::PlainText);
  set_pixel_font(title, rem(1.25), QFont::DemiBold);
  return title;
}

}  // namespace tolva::kit
