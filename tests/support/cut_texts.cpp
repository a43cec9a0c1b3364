/*
 * Finds the visible widgets under a root whose text is shown shorter than its whole, and reports
 * each one with its id, class, shown text and whole text. cut_texts walks the root and all its
 * descendants and picks one check per widget type. Kit widgets that elide report their own shown
 * text. Plain labels and push buttons are measured with font metrics against their contents rect.
 * laid_lines wraps label text through QTextLayout, and button_option rebuilds what the style needs
 * to compute a button's contents rect. The branches are else-if, so a widget matching an earlier
 * cast is checked only that way.
 */
#include "support/cut_texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QWidget>

#include "support/drive.h"
#include "ui/kit/bar_chart.h"
#include "ui/kit/button.h"
#include "ui/kit/button_paint.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/select.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/theme.h"

namespace tolva::test {

namespace {

QString described(const QWidget* w, const QString& shown, const QString& whole) {
  return test::described(w) + QStringLiteral(": %1 | %2").arg(shown, whole);
}

// Whether a plain label's text goes past its room: one line wider than it,
// or wrapped lines (a word wider than the line included) taller than it.
bool label_cut(const QLabel* label) {
  const int m = label->margin();
  // The room is the contents rect minus the margin on every side: a 100 px wide contents rect with
  // margin 4 leaves 92 px.
  const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
  const QFontMetricsF fm(label->font());
  if (!label->wordWrap()) {
    qreal widest = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
      widest = std::max(widest, fm.horizontalAdvance(line));
    // The half-pixel slack keeps fractional advances from counting as cut: a 92.4 px line in 92 px
    // of room passes.
    return widest > room.width() + 0.5;
  }
  qreal height = 0;
  bool too_wide = false;
  // With word wrap, lines stack by height, and a line still wider than the room holds a word that
  // could not be broken.
  for (const LaidLine& line : laid_lines(label, room.width())) {
    height += line.height;
    too_wide |= line.width > room.width() + 0.5;
  }
  return too_wide || height > room.height() + 0.5;
}

// Whether a push button's label (and icon) is wider than its contents' room.
bool button_cut(const QPushButton* button, QString& shown) {
  shown = without_mnemonics(button->text());
  // An empty label never counts as cut, even when the button has an icon.
  if (shown.isEmpty()) return false;
  const QStyleOptionButton option = button_option(button);
  const QRect room =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  const bool small = button->property("buttonSize").toString() == QLatin1String("sm");
  const bool kit =
      qobject_cast<const kit::Button*>(button) || qobject_cast<const kit::SidebarItem*>(button);
  // Kit buttons and sidebar items use the kit's icon gap, the small one when buttonSize is "sm".
  // Other buttons use 4 px.
  const int gap = kit ? (small ? kit::kSmallIconGap : kit::kIconGap) : 4;
  qreal needed = QFontMetricsF(button->font()).horizontalAdvance(shown);
  // Example: 60 px of text plus a 16 px icon and a 4 px gap need 80 px.
  if (!option.icon.isNull()) needed += option.iconSize.width() + gap;
  return needed > room.width() + 0.5;
}

}  // namespace

std::vector<LaidLine> laid_lines(const QLabel* label, int width) {
  QTextLayout layout(label->text(), label->font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  std::vector<LaidLine> lines;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // end is the index one past the line's last character, because textStart plus textLength is
    // exclusive.
    lines.push_back({line.textStart() + line.textLength(), line.naturalTextWidth(), line.height()});
  }
  layout.endLayout();
  return lines;
}

std::vector<LaidLine> laid_lines(const QLabel* label) {
  return laid_lines(label, label->contentsRect().width());
}

QStyleOptionButton button_option(const QPushButton* button) {
  QStyleOptionButton option;
  // initFrom copies the widget's state, rect, palette, font and direction, which the style's
  // subElementRect reads.
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  return option;
}

QStringList cut_texts(const QWidget* root, const std::function<bool(const QWidget*)>& user_data) {
  QStringList cut;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(const_cast<QWidget*>(root));
  for (QWidget* w : widgets) {
    // Widgets the caller marks as holding user data may be cut and are skipped.
    if (!w->isVisible() || user_data(w)) continue;
    if (auto* chart = qobject_cast<kit::BarChart*>(w)) {
      const QStringList shown = chart->shown_categories();
      // shown.value(i) yields an empty string past the end of shown, so a bar with no shown
      // category counts as cut.
      for (size_t i = 0; i < chart->bars().size(); ++i)
        if (shown.value(static_cast<qsizetype>(i)) != chart->bars()[i].category)
          cut << described(w, shown.value(static_cast<qsizetype>(i)), chart->bars()[i].category);
    } else if (auto* elided = qobject_cast<kit::ElidedLabel*>(w)) {
      if (elided->shown_text() != elided->bounded_text())
        cut << described(w, elided->shown_text(), elided->bounded_text());
    } else if (auto* figures = qobject_cast<kit::FigureLabel*>(w)) {
      if (figures->shown_text() != figures->text())
        cut << described(w, figures->shown_text(), figures->text());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      // Only plain text is measured. AutoText counts as plain when Qt::mightBeRichText finds no
      // markup.
      const bool plain =
          label->textFormat() == Qt::PlainText ||
          (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
      if (plain && !label->text().isEmpty() && label_cut(label))
        cut << described(w, QStringLiteral("(clipped)"), label->text());
    } else if (auto* select = qobject_cast<kit::SearchableSelect*>(w)) {
      // The box's text, clear of the chevron at the right (select.cpp).
      const int room = select->width() - kit::rem(0.75) - 28;
      const QString text = select->display_text();
      if (QFontMetricsF(select->font()).horizontalAdvance(text) > room + 0.5)
        cut << described(w, QStringLiteral("(cut)"), text);
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
      QString shown;
      // button_cut fills shown with the text stripped of mnemonics, and that text is what gets
      // reported.
      if (button_cut(button, shown)) cut << described(w, QStringLiteral("(cut)"), shown);
    }
  }
  return cut;
}

}  // namespace tolva::test
