/*
 * Maps the language choices to the searchable select's rows and back, and builds the card that
 * boxes the view's select above a hint. A row's value is the Language's number, or -1 for System.
 * language_of searches the same language_items table, so a value maps back only when some row
 * carries it.
 */
#include "ui/settings/language_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/qt_glue.h"
#include "ui/kit/theme.h"
#include "ui/settings/settings_model.h"

namespace tolva::settings {

QVariant language_value(std::optional<Language> language) {
  // For example, System (no language) gives -1, and any Language gives its enum number as an int
  // inside the QVariant.
  return language ? static_cast<int>(*language) : -1;
}

std::optional<std::optional<Language>> language_of(const QVariant& value) {
  if (!value.isValid()) return std::nullopt;
  for (const LanguageItem& item : language_items) {
    // An invalid or unknown value leaves the outer optional empty. A matched System row returns an
    // engaged outer optional holding an empty inner one.
    if (language_value(item.language) == value) return item.language;
  }
  return std::nullopt;
}

std::vector<kit::SelectGroup> language_groups() {
  kit::SelectGroup group;
  for (const LanguageItem& item : language_items) {
    kit::SelectItem row;
    row.label = qs(language_label(item.language));
    row.value = language_value(item.language);
    row.dot = false;
    group.items.push_back(row);
  }
  return {group};
}

LanguageCard::LanguageCard(kit::SearchableSelect* select, QWidget* parent)
    : SettingsCard(parent), select_(select) {
  QVBoxLayout* column = body_column(kit::rem(0.5));
  QWidget* body = this->body();
  auto* box = new QWidget(body);
  box->setObjectName("language");
  box->setFixedWidth(kit::rem(12));
  auto* box_layout = new QHBoxLayout(box);
  box_layout->setContentsMargins(0, 0, 0, 0);
  box_layout->addWidget(select_);
  column->addWidget(box);
  hint_ = hint_line(body);
  column->addWidget(hint_);
}

void LanguageCard::render(const PageState& state) {
  if (!state.language_changed) return;
  const QString title = tr_key("settings.language");
  set_text_if_changed(title_label(), title);
  // Only the System row's label follows the language.
  std::vector<kit::SelectGroup> groups = language_groups();
  // The groups are replaced only when the select has none or its first label differs, so a render
  // that changes nothing keeps the select's current rows.
  if (select_->groups().empty() ||
      select_->groups().front().items.front().label != groups.front().items.front().label)
    select_->set_groups(std::move(groups));
  if (select_->placeholder() != title) select_->set_placeholder(title);
  if (select_->accessibleName() != title) select_->setAccessibleName(title);
  set_text_if_changed(hint_, tr_key("settings.language_hint"));
}

}  // namespace tolva::settings
