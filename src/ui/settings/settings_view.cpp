/*
 * Builds and drives the Settings page. The constructor subscribes to the Tracker and to Updates,
 * and both only ask the render gate for a render. build() creates the inputs, the language select
 * and the cards on the first show, and render() passes one PageState to every card in cards_. User
 * actions flow back through handlers that turn toggle flags or typed text into new SettingsValues
 * and save them with commit_setting. A refused text or a failed save puts the stored value's text
 * back into the input. The data card's buttons fold the journal into the database and reveal it,
 * or start an import.
 */
#include "ui/settings/settings_view.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "store/store_error.h"
#include "tracker/import.h"
#include "tracker/queries.h"
#include "ui/kit/app_theme.h"
#include "ui/kit/desktop.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/select.h"
#include "ui/kit/text_input.h"
#include "ui/kit/theme.h"
#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"
#include "ui/settings/choice_card.h"
#include "ui/settings/commit_setting.h"
#include "ui/settings/data_card.h"
#include "ui/settings/day_bar_card.h"
#include "ui/settings/gaps_card.h"
#include "ui/settings/import_prompt.h"
#include "ui/settings/language_card.h"
#include "ui/settings/settings_input.h"
#include "ui/settings/settings_model.h"
#include "ui/settings/target_card.h"
#include "ui/settings/update_card.h"

namespace tolva {

using settings::commit_setting;
using settings::SettingsInputKind;

// gate_ is given render() as its callback, so every gate_.request() below leads to render() rather
// than drawing on the spot.
SettingsView::SettingsView(Tracker& tracker, Updates& updates, std::filesystem::path database,
                           QWidget* parent)
    : kit::PageFrame(QStringLiteral("settings"), parent),
      tracker_(tracker),
      updates_(updates),
      database_(std::move(database)),
      gate_(this, [this] { render(); }) {
  setObjectName("settings-page");
  // The cards are the page; it has no title of its own.
  title()->hide();
  // The inputs and cards wait for the first show (build()); until then
  // nothing can be typed or chosen, so they start from the settings then.
  tracker_subscription_ = tracker_.observe([this] { on_tracker_changed(); });
  // A change in the update state only requests a render; the update card reads Updates afresh from
  // the PageState.
  updates_connection_ = connect(&updates_, &Updates::changed, this, [this] { gate_.request(); });
  // Until build() runs, cards_ is empty, so a render then only sets the scroll area's name when
  // the language changed.
  gate_.request();
}

// Disconnected here, before members such as gate_ are destroyed; the disconnection tied to this
// object's lifetime comes only in the QObject base destructor, after them.
SettingsView::~SettingsView() { disconnect(updates_connection_); }

void SettingsView::setVisible(bool visible) {
  // Built before the base class shows the frame, so the cards are in place when the page first
  // appears; on later shows build() returns at once.
  if (visible) build();
  kit::PageFrame::setVisible(visible);
}

void SettingsView::build() {
  // language_select_ doubles as the "built" flag: it is set below and never cleared, so any later
  // call stops here.
  if (language_select_) return;
  // One copy, so all four inputs and the select start from the same settings.
  const SettingsValues values = tracker_.settings;

  // The four inputs, then the language select: they keep what the user typed
  // or chose across renders.
  for (const settings::InputRule& rule : settings::input_rules) {
    const SettingsInputKind kind = rule.kind;
    kit::TextInput* field = new_settings_input(rule, values);
    // Indexed by the enum's value (0 to 3), which is what input() relies on.
    inputs_[static_cast<size_t>(kind)] = field;
    connect(field, &kit::TextInput::submitted, this, [this, kind] { commit_input(kind); });
    // Enter and leaving the field both commit; a blur right after a submit finds the stored
    // value's text and commit_input_text asks for nothing.
    connect(field, &kit::TextInput::blurred, this, [this, kind] { commit_input(kind); });
  }
  language_select_ = new kit::SearchableSelect;
  language_select_->setObjectName("language-select");
  language_select_->set_groups(settings::language_groups());
  language_select_->set_selected(
      language_select_->find_value(settings::language_value(values.language)));
  connect(language_select_, &kit::SearchableSelect::confirmed, this,
          &SettingsView::on_language_confirmed);

  auto* row = new QWidget;
  auto* row_layout = new QHBoxLayout(row);
  row_layout->setContentsMargins(0, 0, 0, 0);
  auto* column_widget = new QWidget(row);
  column_widget->setObjectName("settings-column");
  // At most 560 px with the frame's margins of 1.5 rem on either side.
  column_widget->setMaximumWidth(560 - 2 * kit::rem(1.5));
  auto* column = new QVBoxLayout(column_widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kit::rem(1));
  row_layout->addWidget(column_widget, 1);
  // The column takes the width up to its maximum and the zero-stretch spacer the rest, so the
  // column stays on the left.
  row_layout->addStretch(0);
  this->column()->addWidget(row);
  // The stretch below the row keeps the cards at the top when the page is taller than they are.
  this->column()->addStretch(1);

  auto* appearance = settings::appearance_card();
  auto* week = settings::week_card();
  auto* time_of_day = settings::time_of_day_card();
  auto* durations = settings::durations_card();
  auto* data = new settings::DataCard;
  // The order here is the on-screen order, top to bottom, and the order render() visits them in.
  cards_ = {new settings::UpdateCard(updates_),
            appearance,
            new settings::LanguageCard(language_select_),
            week,
            time_of_day,
            durations,
            new settings::TargetCard(input(SettingsInputKind::Target)),
            new settings::GapsCard(input(SettingsInputKind::Gaps)),
            new settings::DayBarCard(input(SettingsInputKind::DayStart),
                                     input(SettingsInputKind::DayEnd)),
            data};
  for (settings::SettingsCard* card : cards_) column->addWidget(card);

  using settings::ToggleBlock;
  connect(appearance->block(0), &ToggleBlock::chosen, this, &SettingsView::on_theme_chosen);
  connect(week->block(0), &ToggleBlock::chosen, this, &SettingsView::on_week_start_chosen);
  connect(week->block(1), &ToggleBlock::chosen, this, &SettingsView::on_work_days_chosen);
  connect(time_of_day->block(0), &ToggleBlock::chosen, this, &SettingsView::on_clock_format_chosen);
  connect(durations->block(0), &ToggleBlock::chosen, this, &SettingsView::on_time_format_chosen);
  connect(data, &settings::DataCard::reveal_clicked, this, &SettingsView::reveal_database);
  connect(data, &settings::DataCard::import_clicked, this, &SettingsView::import_previous_tracker);
  // The prompt is parented to the page's window, like the toasts.
  connect(data, &settings::DataCard::import_file_clicked, this,
          [this] { prompt_import_file(*this, window()); });
}

kit::TextInput* SettingsView::new_settings_input(const settings::InputRule& rule,
                                                 const SettingsValues& values) {
  auto* field = new settings::SettingsInput;
  field->setObjectName(rule.id);
  field->set_placeholder(qs(rule.placeholder));
  // The starting text is the stored value's text in the rule's format, under the clock stored.
  field->setText(qs(settings::input_text(rule.kind, values)));
  return field;
}

void SettingsView::render() {
  // Looked up once, before any card is drawn.
  const std::optional<std::filesystem::path> previous =
      settings::previous_tracker_found(previous_tracker_db_path());
  // language_changed comes from the gate and tells each card to reset its fixed, translated texts.
  const settings::PageState state{tracker_.settings, updates_, database_, previous,
                                  gate_.language_changed()};
  // The page's region, named for screen readers.
  if (state.language_changed) scroll_area()->setAccessibleName(tr_key("nav.settings"));
  for (settings::SettingsCard* card : cards_) card->render(state);
}

void SettingsView::on_tracker_changed() {
  // The select keeps its own choice across renders, so it is set back to the stored language each
  // time the tracker changes.
  sync_language_select();
  gate_.request();
}

// --- language -------------------------------------------------------------------

void SettingsView::on_language_confirmed(const QVariant& value) {
  // Confirming the row in force saves again.
  if (const auto choice = settings::language_of(value)) set_language(*choice);
}

void SettingsView::sync_language_select() {
  if (!language_select_) return;
  const QVariant in_force = settings::language_value(tracker_.settings.language);
  const kit::SelectItem* selected = language_select_->selected_item();
  // Also when no row is selected at all; when the row in force is already selected, nothing is
  // touched.
  if (!selected || selected->value != in_force)
    language_select_->set_selected(language_select_->find_value(in_force));
}

void SettingsView::set_language(std::optional<Language> language) {
  commit_setting(tracker_, this, [&](SettingsValues& v) { v.language = language; });
}

// --- typed inputs ---------------------------------------------------------------

void SettingsView::commit_input(SettingsInputKind kind) {
  // The inputs exist only after build().
  if (!input(kind)) return;
  // For example, with 450 minutes stored, "7:30" asks for nothing, "8" asks to save 480, and
  // "25:00" is refused.
  const settings::InputCommit commit =
      settings::commit_input_text(kind, to_std(input(kind)->text()), tracker_.settings);
  if (commit.refused) {
    kit::push_notification(this, kit::ToastKind::Error, qs(*commit.refused));
    // A refused text never stays in the input: the stored value's text replaces it.
    refresh_input(kind);
    return;
  }
  // A save is tried only when the value differs; when it fails, the stored text comes back as
  // well.
  if (commit.save && !commit_setting(tracker_, this, [&](SettingsValues& v) { v = *commit.save; }))
    return refresh_input(kind);
  // Only the hour inputs show the stored form after a commit; for the others, a typed "8" with
  // nothing to save stays "8".
  if (settings::input_rule(kind).shows_stored_after_commit) refresh_input(kind);
}

void SettingsView::refresh_input(SettingsInputKind kind) {
  if (!input(kind)) return;
  // Reads tracker_.settings after the commit, so it shows either the value just saved or the one
  // kept after a failure.
  set_text_if_changed(input(kind), qs(settings::input_text(kind, tracker_.settings)));
}

// --- choices --------------------------------------------------------------------

void SettingsView::on_theme_chosen(const std::vector<bool>& flags, uint32_t captured) {
  // The index follows theme_choices: System, Light, Dark; none when the click was on the theme
  // already chosen.
  if (const auto index = settings::chosen_index(flags, captured))
    set_theme(settings::theme_choices[*index].value);
}

void SettingsView::on_week_start_chosen(const std::vector<bool>& flags, uint32_t captured) {
  // Items run Monday to Sunday whatever the first day of the week, so the index is the weekday
  // itself.
  if (const auto index = settings::chosen_index(flags, captured)) set_week_start(*index);
}

void SettingsView::on_work_days_chosen(const std::vector<bool>& flags, uint32_t captured) {
  // For the working days, `captured` is the week start the toggles were drawn with; with week
  // start 2, flag 0 addresses bit 2 and flag 5 bit (2 + 5) mod 7 = 0.
  set_work_days(flags, captured);
}

void SettingsView::on_time_format_chosen(const std::vector<bool>& flags, uint32_t captured) {
  if (const auto index = settings::chosen_index(flags, captured)) set_time_format(*index);
}

void SettingsView::on_clock_format_chosen(const std::vector<bool>& flags, uint32_t captured) {
  if (const auto index = settings::chosen_index(flags, captured))
    set_clock_format(settings::clock_choices[*index].value);
}

void SettingsView::set_theme(ThemeSetting theme) {
  // The theme is applied only after the save succeeds, so what is shown matches what is stored.
  if (!commit_setting(tracker_, this, [&](SettingsValues& v) { v.theme = theme; })) return;
  apply_theme(theme);
}

void SettingsView::set_week_start(uint32_t index) {
  // The modulo keeps the stored weekday in 0 to 6.
  commit_setting(tracker_, this,
                 [&](SettingsValues& v) { v.week_start = static_cast<uint8_t>(index % 7); });
}

void SettingsView::set_work_days(const std::vector<bool>& flags, uint32_t week_start) {
  commit_setting(tracker_, this, [&](SettingsValues& v) {
    // Built from the working days being saved, so bits that no flag addresses keep their value.
    v.work_days = settings::work_days_after(v.work_days, flags, week_start);
  });
}

void SettingsView::set_time_format(uint32_t index) {
  commit_setting(tracker_, this, [&](SettingsValues& v) {
    // The index comes from chosen_index over the two duration toggles, in time_format_choices
    // order.
    v.time_format = settings::time_format_choices[index].value;
  });
}

void SettingsView::set_clock_format(ClockFormat clock) {
  commit_setting(tracker_, this, [&](SettingsValues& v) { v.clock_format = clock; });
  // Also after a failed save: the hours show in the clock stored.
  refresh_input(SettingsInputKind::DayStart);
  refresh_input(SettingsInputKind::DayEnd);
}

// --- data -----------------------------------------------------------------------

void SettingsView::reveal_database() {
  // What the journal holds goes into the file first, so a copy of it is whole.
  const Result<bool, StoreError> folded = checkpoint_database(tracker_.connection);
  // An error shows the store's message; false means the journal was kept and says so; true shows
  // nothing. The reveal goes ahead in every case.
  if (!folded)
    kit::push_notification(this, kit::ToastKind::Error, qs(fmt_store_error(folded.error())));
  else if (!*folded)
    kit::push_notification(this, kit::ToastKind::Error, tr_key("settings.journal_kept"));
  // Where the desktop opens nothing, the folder's path at least is shown.
  const QPointer<QWidget> window = this->window();
  kit::reveal_in_file_manager(qs(database_.string()), [window](const QString& folder) {
    if (!window) return;
    kit::push_notification(window, kit::ToastKind::Error,
                           tr_key("settings.reveal_failed", {{"path", to_std(folder)}}), folder);
  });
}

void SettingsView::import_previous_tracker() {
  // Taken again: the file may have gone since the page was drawn.
  run_import_in_window(tracker_, previous_tracker_db_path(), this);
}

}  // namespace tolva
