/*
 * Builds settings cards made of toggle blocks and keeps them in step with the page state; the four
 * factory functions below define the cards the page uses. With one control, the block becomes the
 * card's body directly. With several, the blocks are stacked in a column separated by `gap`.
 * render updates titles only on a language change, then passes the settings to every block on each
 * call.
 */
#include "ui/settings/choice_card.h"

#include <QVBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/settings/toggle_block.h"

namespace tolva::settings {

ChoiceCard::ChoiceCard(const char* title_key, const std::vector<ToggleControl>& blocks, int gap,
                       QWidget* parent)
    : SettingsCard(parent), title_key_(title_key) {
  // A single block takes `gap` as its own spacing and fills the whole body without a column;
  // several blocks get 0.25 rem inside and `gap` between them.
  if (blocks.size() == 1) {
    blocks_.push_back(new ToggleBlock(blocks.front(), gap));
    set_body(blocks_.front());
    return;
  }
  QVBoxLayout* column = body_column(gap);
  for (const ToggleControl& control : blocks) {
    blocks_.push_back(new ToggleBlock(control, kit::rem(0.25), body()));
    column->addWidget(blocks_.back());
  }
}

void ChoiceCard::render(const PageState& state) {
  if (state.language_changed) {
    // The translated title is also passed to each block as its group name, so both change together
    // with the language.
    const QString title = tr_key(title_key_);
    set_text_if_changed(title_label(), title);
    for (ToggleBlock* block : blocks_) block->name_group(title);
  }
  // Runs on every call, not only on a language change, so each toggle always reflects the settings
  // in force.
  for (ToggleBlock* block : blocks_) block->render(state.settings);
}

namespace {

std::string hint_text(const char* key) { return translate_key(key); }

}  // namespace

ChoiceCard* appearance_card() {
  return new ChoiceCard("settings.appearance", {{"theme", theme_toggle}}, 0);
}

// Two blocks spaced 0.75 rem apart; the work-days hint is a count-based translation of how many
// work days the settings hold.
ChoiceCard* week_card() {
  return new ChoiceCard(
      "settings.week",
      {{"week-start", week_start_toggle, "settings.first_day",
        [](const SettingsValues&) { return hint_text("settings.first_day_hint"); }},
       {"work-days", work_days_toggle, "settings.work_days",
        [](const SettingsValues& s) {
          return translate_count("settings.work_days_hint", work_day_count(s.work_days));
        }}},
      kit::rem(0.75));
}

ChoiceCard* time_of_day_card() {
  return new ChoiceCard(
      "settings.time_of_day",
      {{"clock-format", clock_toggle, nullptr,
        [](const SettingsValues&) { return hint_text("settings.time_of_day_hint"); }}},
      kit::rem(0.5));
}

ChoiceCard* durations_card() {
  return new ChoiceCard(
      "settings.durations",
      {{"time-format", time_format_toggle, nullptr,
        [](const SettingsValues&) { return hint_text("settings.durations_hint"); }}},
      kit::rem(0.5));
}

}  // namespace tolva::settings
