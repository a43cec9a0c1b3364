#pragma once
// The task picker: the grouped choice list of tasks (`Items`), its search and
// the picker a page keeps.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QPointer>
#include <QVariant>

#include "i18n/i18n.h"
#include "model/records.h"
#include "ui/kit/select.h"

class QWidget;

namespace tolva {

struct ChoiceItem {
  std::optional<int64_t> task_id;  // none = the no-task choice
  std::string label;
  std::optional<std::string> project;
  std::optional<uint32_t> color;  // 0xRRGGBB, opaque

  // "{project} › {label}", or the label alone without a project.
  std::string title() const;
  friend bool operator==(const ChoiceItem&, const ChoiceItem&) = default;
};

struct ChoiceGroup {
  std::string title;
  std::vector<ChoiceItem> items;  // never empty
  friend bool operator==(const ChoiceGroup&, const ChoiceGroup&) = default;
};

using Items = std::vector<ChoiceGroup>;

// The picker a page keeps: the items last pushed, the select showing them,
// and the placeholder's translation key.
struct TaskPicker {
  Items items;
  QPointer<kit::SearchableSelect> select;
  std::string placeholder;
};

// A picker with no items and nothing chosen; the select is created as a child
// of `parent` (the page places it with choice_select).
TaskPicker new_task_picker(std::string placeholder_key, QWidget* parent = nullptr);

// The "no task" group first, then one group per project with listed tasks:
// active projects before archived ones, each by lower-cased name; active tasks
// of active projects, and the wanted task whatever its state.
Items task_items(const std::vector<Project>& projects, const std::vector<Task>& tasks,
                 std::optional<int64_t> wanted);

// Replaces the select's list only when the items changed, and the choice only
// when it differs from `wanted`; otherwise the select (its open list, search
// text and scroll) is left alone.
void sync_task_picker(TaskPicker& picker, Items items, std::optional<int64_t> wanted);

// The select to place in the page: element id "select", the picker's
// placeholder and the search placeholder, translated now.
kit::SearchableSelect* choice_select(TaskPicker& picker);

bool choice_item_matches(std::string_view query, const ChoiceItem& item);
std::optional<std::pair<int, std::vector<int>>> choice_group_search(std::string_view query,
                                                                    int index,
                                                                    const ChoiceGroup& group);

// The task id carried by a select value (what SearchableSelect::confirmed hands out).
std::optional<int64_t> task_id_of(const QVariant& value);
// The task id of the picker's chosen item; none when nothing or "no task" is chosen.
std::optional<int64_t> chosen_task(const TaskPicker& picker);

}  // namespace tolva
