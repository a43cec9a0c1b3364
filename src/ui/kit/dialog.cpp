/*
 * Builds the kit's dialog: a title and an optional description above optional content, then Cancel
 * and OK at the right. Both texts are kept whole in fields and refitted by fit_texts when they
 * change and each time the dialog is shown, once its fonts are known; unbreakable runs too wide
 * for the label are elided, and the label then carries the whole text as tooltip and accessible
 * name. OK goes through press_ok, while every rejection, Cancel included, runs the cancel handler.
 */
#include "ui/kit/dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"
#include "ui/kit/tooltip_text.h"

namespace tolva::kit {

namespace {

// The text with each run between two break opportunities that is wider than
// `width` elided in its middle, so that word wrap can fit every line.
QString elide_long_runs(const QString& text, const QFontMetrics& fm, int width) {
  if (text.isEmpty() || fm.horizontalAdvance(text) <= width) return text;
  QString out;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  qsizetype from = 0;
  while (from < text.size()) {
    qsizetype to = breaks.toNextBoundary();
    // A negative or out-of-range boundary means the finder ran out, so the rest of the text is
    // taken as the last run.
    if (to < 0 || to > text.size()) to = text.size();
    // A boundary that does not advance would loop for ever, so the remainder is copied as it
    // stands.
    if (to <= from) {
      out += text.mid(from);
      break;
    }
    // The run without the white space it ends in, which wrapping drops.
    qsizetype end = to;
    while (end > from && text[end - 1].isSpace()) --end;
    const QString run = text.mid(from, end - from);
    // Only the run's visible part is elided; its trailing white space is appended unchanged after
    // it.
    out += fm.horizontalAdvance(run) > width ? fm.elidedText(run, Qt::ElideMiddle, width) : run;
    out += text.mid(end, to - end);
    from = to;
  }
  return out;
}

void fit_text(QLabel* label, const QString& text, int width) {
  // Polishing first applies the style sheet's font, which the measurement depends on.
  label->ensurePolished();
  const QString shown = elide_long_runs(text, label->fontMetrics(), width);
  // Comparing with the original is how a cut is noticed; an uncut text clears any tooltip and
  // accessible name an earlier cut set.
  const bool cut = shown != text;
  set_text_if_changed(label, shown);
  label->setToolTip(cut ? plain_tooltip(text) : QString());
  label->setAccessibleName(cut ? text : QString());
}

}  // namespace

Dialog::Dialog(QWidget* parent) : QDialog(parent) {
  setObjectName("dialog");
  setModal(false);
  setMinimumWidth(400);
  setMaximumWidth(kMaxWidth);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(rem(1.5), rem(1.25), rem(1.5), rem(1.25));
  outer->setSpacing(rem(1));

  body_ = new QVBoxLayout();
  body_->setSpacing(rem(0.5));
  title_ = new QLabel(this);
  title_->setObjectName("dialog-title");
  set_style_role(title_, StyleRole::DialogTitle);
  title_->setTextFormat(Qt::PlainText);
  title_->setWordWrap(true);
  description_ = new QLabel(this);
  description_->setObjectName("dialog-description");
  set_style_role(description_, StyleRole::DialogDescription);
  description_->setTextFormat(Qt::PlainText);
  description_->setWordWrap(true);
  description_->hide();
  body_->addWidget(title_);
  body_->addWidget(description_);
  outer->addLayout(body_);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(rem(0.5));
  buttons->addStretch(1);
  cancel_ = new Button(kit_text("Dialog.cancel", "Cancel"), this);
  cancel_->setObjectName("dialog-cancel");
  cancel_->set_variant(Variant::Outline);
  ok_ = new Button(kit_text("Dialog.ok", "OK"), this);
  ok_->setObjectName("dialog-ok");
  ok_->set_variant(Variant::Primary);
  buttons->addWidget(cancel_);
  buttons->addWidget(ok_);
  outer->addLayout(buttons);

  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &Dialog::press_ok);
  // QDialog emits rejected for Cancel, Escape and reject() alike, so this handler covers every
  // close that is not OK.
  connect(this, &QDialog::rejected, this, [this] {
    if (on_cancel_) on_cancel_();
  });
}

void Dialog::set_title(const QString& title) {
  title_text_ = title;
  setWindowTitle(title);
  fit_texts();
}

void Dialog::set_description(const QString& text) {
  description_text_ = text;
  description_->setVisible(!text.isEmpty());
  fit_texts();
}

void Dialog::fit_texts() {
  // The labels get the dialog's width less its margins, at most; a caller
  // may have made the dialog narrower than the kit's bound.
  const QMargins margins = layout()->contentsMargins();
  const int width = std::min(maximumWidth(), kMaxWidth) - margins.left() - margins.right();
  fit_text(title_, title_text_, width);
  fit_text(description_, description_text_, width);
}

void Dialog::setVisible(bool visible) {
  // Styled by now: the texts are measured in the fonts they are drawn in.
  if (visible) {
    ensurePolished();
    fit_texts();
  }
  QDialog::setVisible(visible);
}

void Dialog::set_content(QWidget* content) {
  // The same content again is a no-op; otherwise the widget would be retired while still shown.
  if (content_ == content) return;
  if (content_) {
    body_->removeWidget(content_);
    retire(content_);
  }
  content_ = content;
  if (content_) {
    content_->setParent(this);
    body_->addSpacing(rem(0.25));
    body_->addWidget(content_);
  }
}

void Dialog::set_ok_text(const QString& text) { ok_->set_label(text); }
void Dialog::set_ok_variant(Variant variant) { ok_->set_variant(variant); }
void Dialog::set_cancel_text(const QString& text) { cancel_->set_label(text); }
void Dialog::set_show_cancel(bool show) { cancel_->setVisible(show); }

void Dialog::press_ok() {
  bool close = true;
  if (on_ok_) close = on_ok_();
  // A handler returning false keeps the dialog open; the visibility check skips accept when the
  // handler already closed it.
  if (close && isVisible()) accept();
}

}  // namespace tolva::kit
