/*
 * Hosts the Reports page: a header for moving between weeks, a scrolling table of the week's time
 * and an editable notes area. The constructor settles the week and loads its entries, but the
 * widgets are built only on first show, so paths that touch notes_ check it first. Tracker
 * changes, week moves and resizes all call gate_.request(), whose callback is render(), which
 * builds a WeekReport from entries_ and hands the model's texts and WeekTable to the widgets. Week
 * changes flush the notes first, and a failed flush keeps the current week.
 */
#include "ui/reports/reports_view.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "store/store_error.h"
#include "tracker/reports_queries.h"
#include "ui/kit/button.h"
#include "ui/kit/dialog.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/kit/window_root.h"
#include "ui/reports/note_edit.h"
#include "ui/reports/reports_model.h"
#include "ui/reports/week_notes.h"
#include "ui/reports/week_report.h"
#include "ui/reports/week_table_widget.h"

namespace tolva {

ReportsView::ReportsView(Tracker& tracker, QWidget* parent)
    : QWidget(parent),
      tracker_(tracker),
      gate_(this, [this] { render(); }),
      window_hook_(new kit::WindowHook(this, this)) {
  setObjectName("reports-page");
  // The widgets wait for the first show (build()): until then nothing can be
  // typed, so the note is read when it is first shown.
  subscription_ = tracker_.observe([this] { on_tracker_changed(); });
  // The first week shown is the one week_start_date gives for today and the settings' first
  // weekday.
  week_start_ = week_start_date(tracker_.today_now(), tracker_.settings.week_start);
  load_week_entries();
  gate_.request();
}

ReportsView::~ReportsView() {
  // The subscription is dropped first so no tracker callback reaches a view being destroyed;
  // pending notes are then flushed if the page was ever built.
  subscription_.reset();
  window_hook_->release();
  if (notes_) notes_->flush_for_exit();
}

void ReportsView::setVisible(bool visible) {
  // Building before the base call means the widgets exist by the time the page becomes visible;
  // hiding never builds.
  if (visible) build();
  QWidget::setVisible(visible);
}

void ReportsView::build() {
  // notes_ is set near the end of building, so it marks a finished build and makes repeat calls do
  // nothing.
  if (notes_) return;
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(kit::rem(1), kit::rem(1), kit::rem(1), kit::rem(0.75));
  header->setSpacing(kit::rem(0.25));
  previous_ = new kit::Button("icons/chevron-left.svg", QString(), kit::Variant::Ghost, this);
  previous_->setObjectName("previous-week");
  this_week_ = new kit::Button(QString(), this);
  this_week_->setObjectName("this-week");
  this_week_->set_variant(kit::Variant::Outline);
  next_ = new kit::Button("icons/chevron-right.svg", QString(), kit::Variant::Ghost, this);
  next_->setObjectName("next-week");
  for (kit::Button* b : {previous_, this_week_, next_}) header->addWidget(b, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout();
  texts->setContentsMargins(kit::rem(0.5), 0, 0, 0);
  texts->setSpacing(kit::rem(0.125));
  range_ = new QLabel(this);
  range_->setObjectName("week-range");
  range_->setTextFormat(Qt::PlainText);
  kit::set_pixel_font(range_, kit::rem(0.875));
  summary_ = kit::caption(QString(), this);
  summary_->setObjectName("week-summary");
  texts->addWidget(range_);
  texts->addWidget(summary_);
  header->addLayout(texts, 1);
  page->addLayout(header);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("reports");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setMinimumHeight(0);
  kit::scroll_to_focus(scroll_);
  auto* content = new QWidget;
  content->setObjectName("reports-content");
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(kit::rem(1), 0, kit::rem(1), kit::rem(1));
  column->setSpacing(kit::rem(1));
  scroll_->setWidget(content);
  table_ = new reports::WeekTableWidget(content);
  column->addWidget(table_);
  notes_ = new reports::WeekNotes(tracker_, content);
  column->addWidget(notes_, 1);
  // Keeps the caret visible as the notes grow inside the outer scroll area.
  notes_->text_area()->keep_caret_in_view_of(scroll_);
  page->addWidget(scroll_, 1);

  connect(previous_, &QPushButton::clicked, this, &ReportsView::go_to_previous_week);
  connect(this_week_, &QPushButton::clicked, this, &ReportsView::go_to_this_week);
  connect(next_, &QPushButton::clicked, this, &ReportsView::go_to_next_week);
  connect(notes_, &reports::WeekNotes::generate_clicked, this, &ReportsView::on_generate_clicked);
  // Queued: a save inside a week change must not move the week under it.
  connect(
      notes_, &reports::WeekNotes::saved, this,
      [this] {
        // Retries a first-weekday change held back by an earlier failed flush, now that the note
        // has saved.
        if (held_first_ && follow_first_weekday()) gate_.request();
      },
      Qt::QueuedConnection);
  // The current week's note is read only now, at first show.
  notes_->load(week_start_);
}

void ReportsView::on_tracker_changed() {
  const uint8_t first = tracker_.settings.week_start;
  if (week_start_date(week_start_, first) == week_start_) {
    held_first_.reset();
    // Compared with the revision recorded at the last load, so notifications without new data do
    // not repeat the query.
    if (tracker_.revision != seen_revision_) load_week_entries();
  } else if (held_first_ != first) {
    // Tried once for this weekday; the note's next save tries again.
    if (!follow_first_weekday()) held_first_ = first;
  } else if (tracker_.revision != seen_revision_) {
    // The same weekday is still held back: no retry until the note saves, but changed data is
    // still reloaded.
    load_week_entries();
  }
  gate_.request();
}

bool ReportsView::follow_first_weekday() {
  const uint8_t first = tracker_.settings.week_start;
  if (week_start_date(week_start_, first) == week_start_) {
    held_first_.reset();
    return true;
  }
  // The note typed so far belongs to the old week.
  if (notes_ && !notes_->flush()) return false;
  held_first_.reset();
  // The new start is asked from the old week's middle day, or from its start when adding three
  // days fails.
  const LocalDate anchor = add_days(week_start_, 3).value_or(week_start_);
  week_start_ = week_start_date(anchor, first);
  load_week_entries();
  // The other week's note is loaded only after the old one has flushed.
  if (notes_) notes_->load(week_start_);
  return true;
}

void ReportsView::set_week(LocalDate date) {
  // A note that could not be saved keeps its week on screen, so the typed
  // text is not replaced by another week's.
  if (notes_ && !notes_->flush()) return;
  // An explicit move drops any held-back weekday change, since week_start_date applies the current
  // setting.
  held_first_.reset();
  week_start_ = week_start_date(date, tracker_.settings.week_start);
  load_week_entries();
  if (notes_) notes_->load(week_start_);
  gate_.request();
}

void ReportsView::go_to_this_week() { set_week(tracker_.today_now()); }

void ReportsView::go_to_next_week() {
  // When add_days yields nothing at the end of the date range, the button does nothing.
  if (auto next = add_days(week_start_, 7)) set_week(*next);
}

void ReportsView::go_to_previous_week() {
  if (auto previous = add_days(week_start_, -7)) set_week(*previous);
}

void ReportsView::load_week_entries() {
  // Recorded first, so a failed query is not repeated until something changes.
  seen_revision_ = tracker_.revision;
  // Counts every query, failed or not.
  ++week_queries_;
  auto loaded = week_entries(tracker_, week_start_);
  if (loaded) {
    entries_ = std::move(loaded).value();
  } else {
    // A failed query shows an empty week rather than the previous week's entries.
    entries_.clear();
  }
}

void ReportsView::on_generate_clicked() {
  build();
  // Blank notes are replaced at once; anything else asks for confirmation first.
  if (notes_->text_area()->blank()) {
    generate_notes();
    return;
  }
  // QPointer lets the confirm callback skip generate_notes when the view has been destroyed
  // meanwhile.
  QPointer<ReportsView> self(this);
  kit::Dialog* dialog =
      kit::confirm(this, tr_key("reports.replace_title"), tr_key("reports.replace_text"),
                   tr_key("reports.replace_ok"), true, [self] {
                     if (self) self->generate_notes();
                     return true;
                   });
  if (dialog) dialog->set_cancel_text(tr_key("common.cancel"));
}

void ReportsView::generate_notes() {
  build();
  // The report is built from entries_ and the current time, the same way render builds it.
  const WeekReport report = week_report(tracker_, entries_, week_start_, tracker_.now());
  notes_->replace_and_save(reports::notes_outline(report, tracker_.projects, tracker_.tasks));
  gate_.request();
}

void ReportsView::render_texts() {
  previous_->set_label(tr_key("reports.previous"));
  this_week_->set_label(tr_key("reports.this_week"));
  next_->set_label(tr_key("reports.next"));
  // The page's region, named for screen readers.
  scroll_->setAccessibleName(tr_key("nav.reports"));
  notes_->retranslate();
}

void ReportsView::fit_header(bool texts_changed) {
  const int spacing = kit::rem(0.25);
  // Button widths change only with their labels, so they are measured again only after a language
  // change or before the first measure.
  if (texts_changed || buttons_width_ == 0) {
    // Measured with their labels, whatever the header shows now.
    set_compact_header(false);
    buttons_width_ = previous_->sizeHint().width() + this_week_->sizeHint().width() +
                     next_->sizeHint().width() + 2 * spacing;
  }
  const int texts = std::max(range_->sizeHint().width(), summary_->sizeHint().width());
  // e.g. taking rem(1) as 16, buttons of 300, spacing 4 and texts of 250: 32 + 300 + 4 + 8 + 250 =
  // 594, so a view narrower than 594 goes compact.
  const int needed = 2 * kit::rem(1) + buttons_width_ + spacing + kit::rem(0.5) + texts;
  set_compact_header(needed > width());
}

void ReportsView::set_compact_header(bool compact) {
  // Skips unchanged states so the buttons are not reset on every render.
  if (compact == compact_header_) return;
  compact_header_ = compact;
  for (kit::Button* b : {previous_, next_}) {
    b->set_icon_only(compact);
    // Icon-only buttons carry their label as a tooltip; buttons showing their label get none.
    b->setToolTip(compact ? b->label() : QString());
  }
}

void ReportsView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Header compaction depends on this view's width, so a resize renders again.
  gate_.request();
}

void ReportsView::render() {
  const bool texts_changed = gate_.language_changed();
  if (texts_changed) render_texts();
  const SettingsValues& settings = tracker_.settings;
  const bool decimal = settings.time_format == TimeFormat::Decimal;
  const WeekReport report = week_report(tracker_, entries_, week_start_, tracker_.now());
  set_text_if_changed(range_, qs(reports::range_text(week_start_)));
  // The table is named by its week for screen readers.
  if (table_->accessibleName() != range_->text()) table_->setAccessibleName(range_->text());
  set_text_if_changed(summary_, qs(reports::summary_text(report, settings.target_minutes,
                                                         settings.work_days, decimal)));
  // Fitted after both texts are set, since their size hints enter the width needed.
  fit_header(texts_changed);

  const int sidebar = kit::Sidebar::width_for(
      {.collapsed = settings.sidebar_collapsed, .language = current_language()});
  const size_t days = reports::shown_days(week_start_, settings.work_days, report).size();
  // The layout rule uses the whole window's width, not this view's, and subtracts the sidebar
  // itself.
  const float width = static_cast<float>(window()->width());

  reports::TableInputs in;
  in.week_start = week_start_;
  in.today = tracker_.today_now();
  in.target_minutes = settings.target_minutes;
  in.work_days = settings.work_days;
  in.decimal = decimal;
  in.layout = reports::width_rule(width, sidebar, days);
  in.projects = tracker_.projects;
  in.tasks = tracker_.tasks;
  table_->apply(reports::week_table(report, in), texts_changed);
}

bool ReportsView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_hook_->window()) {
    // Window resizes also render again, as the table layout depends on the window width.
    if (event->type() == QEvent::Resize) gate_.request();
    // A waiting edit of the notes is saved before the window goes.
    if (event->type() == QEvent::Close && notes_ && !close_window(event)) {
      // Ignoring the close event keeps the window open, and returning true stops further handling.
      event->ignore();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool ReportsView::close_window(QEvent* close) {
  // The user's request comes from the desktop; the window stays while they
  // answer. A quit closes the window from within: it cannot wait, and a
  // failure goes to standard error.
  if (!close->spontaneous() || !kit::WindowRoot::of(this)) {
    notes_->flush_for_exit();
    return true;
  }
  // A question already open keeps the window and asks nothing new.
  if (close_question_) return false;
  auto saved = notes_->save_before_close();
  // A successful save lets the close go through.
  if (saved) return true;
  // Closed all the same, the edit is given up at once: a second try would
  // wait for the lock again.
  QPointer<QWidget> window = window_hook_->window();
  QPointer<reports::WeekNotes> notes = notes_;
  auto close_anyway = [window, notes, error = saved.error()] {
    // The error is captured by value for give_up; window and notes are QPointers because either
    // may be gone by the time the user answers.
    if (notes) notes->give_up(error);
    // Once the question has gone.
    if (window) QTimer::singleShot(0, window, [window] { window->close(); });
    return true;
  };
  const std::string text = fmt_store_error(saved.error());
  close_question_ = kit::confirm(this, tr_key("reports.unsaved_title"),
                                 tr_key("reports.unsaved_text", {{"error", text}}),
                                 tr_key("reports.close_anyway"), true, close_anyway);
  close_question_->set_cancel_text(tr_key("common.cancel"));
  // The window stays while the question is open; choosing to close anyway closes it again
  // afterwards.
  return false;
}

}  // namespace tolva
