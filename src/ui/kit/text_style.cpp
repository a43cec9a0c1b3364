#include "ui/kit/text_style.h"

#include <vector>

#include <QEvent>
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

// Whether the text may break before position i, as line breaking finds it.
bool may_break(QTextBoundaryFinder& finder, qsizetype i) {
  finder.setPosition(i);
  return finder.isAtBoundary();
}

}  // namespace

// A zero width space goes between the characters of each run between two
// places where lines may break that is wider than `line_width` (without the
// white space it ends in, which wrapping drops).
QString breakable_text(const QString& text, const QFontMetrics& metrics, int line_width) {
  if (line_width <= 0 || text.size() < 2) return text;
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  std::vector<bool> opens(static_cast<size_t>(text.size()), false);
  bool any = false;
  qsizetype run = 0;
  for (qsizetype i = 1; i <= text.size(); ++i) {
    if (i < text.size() && !may_break(lines, i)) continue;
    qsizetype end = i;
    while (end > run && text[end - 1].isSpace()) --end;
    // More characters than pixels is wider than the line: no need to lay
    // out a run that may be as long as the text.
    const qsizetype length = end - run;
    if (length > 1 &&
        (length > line_width || metrics.horizontalAdvance(text.mid(run, length)) > line_width)) {
      for (qsizetype j = run + 1; j < end; ++j) {
        characters.setPosition(j);
        if (characters.isAtBoundary()) opens[static_cast<size_t>(j)] = any = true;
      }
    }
    run = i;
  }
  if (!any) return text;
  QString out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (opens[static_cast<size_t>(i)]) out += kZeroWidthSpace;
    out += text[i];
  }
  return out;
}

namespace {

QString wrap_path(const QString& path, const QFontMetrics* metrics, int line_width) {
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, path);
  QString out;
  out.reserve(path.size() * 2);
  qsizetype start = 0;  // of the name, which ends after its "/" or with the path
  while (start < path.size()) {
    qsizetype end = path.indexOf(QLatin1Char('/'), start);
    end = end < 0 ? path.size() : end + 1;
    const QString name = path.mid(start, end - start);
    if (start > 0) out += kZeroWidthSpace;  // after the "/" before it
    if (metrics && line_width > 0 && metrics->horizontalAdvance(name) > line_width) {
      // Wider than a line: it breaks where text breaks, and between the
      // characters of a run still wider than a line.
      out += breakable_text(name, *metrics, line_width);
    } else {
      for (qsizetype i = start; i < end; ++i) {
        if (i > start && may_break(lines, i)) out += kWordJoiner;
        out += path[i] == QLatin1Char(' ') ? kNoBreakSpace : path[i];
      }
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

namespace {

constexpr char kBreakableText[] = "breakable-text";

// What set_breakable_text gave a label, fitted to each new width.
class BreakableText : public QObject {
 public:
  explicit BreakableText(QLabel* label) : QObject(label), label_(label) {
    setObjectName(kBreakableText);
    label->installEventFilter(this);
  }
  void set(const QString& text, const QString& path) {
    text_ = text;
    path_ = path;
    fit();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == label_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
      fit();
    return QObject::eventFilter(watched, event);
  }

 private:
  void fit() {
    const QFontMetrics metrics = label_->fontMetrics();
    const int width = label_->contentsRect().width();
    QString shown;
    if (path_.isEmpty() || !text_.contains(path_)) {
      shown = breakable_text(text_, metrics, width);
    } else {
      shown = text_;
      shown.replace(path_, wrappable_path(path_, metrics, width));
    }
    if (label_->text() != shown) label_->setText(shown);
    // The breaks are no part of what it says.
    if (label_->accessibleName() != text_) label_->setAccessibleName(text_);
  }

  QLabel* label_;
  QString text_;
  QString path_;
};

}  // namespace

void set_breakable_text(QLabel* label, const QString& text, const QString& path) {
  auto* fitted = static_cast<BreakableText*>(
      label->findChild<QObject*>(kBreakableText, Qt::FindDirectChildrenOnly));
  if (!fitted) {
    fitted = new BreakableText(label);
    // Its widest word is no minimum width: the word breaks to fit.
    if (label->minimumWidth() == 0) label->setMinimumWidth(1);
  }
  fitted->set(text, path);
}

QLabel* page_title(QWidget* parent) {
  auto* title = new QLabel(parent);
  title->setObjectName("page-title");
  title->setTextFormat(Qt::PlainText);
  set_pixel_font(title, rem(1.25), QFont::DemiBold);
  return title;
}

}  // namespace tolva::kit
