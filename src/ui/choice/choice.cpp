/*
 * Builds the grouped task choices from projects and tasks, turns them into the select widget's
 * groups, and keeps a page's picker in step with them. task_items decides which tasks appear and
 * in what order. sync_task_picker pushes items to the select only when they changed, and
 * reinstalls the search at the same moment so the search reads the items the select shows. The
 * search matches item titles, and when none match, the group title. Task ids travel through the
 * select as QVariant values, with an invalid variant standing for no task.
 */
#include "ui/choice/choice.h"

#include <algorithm>

#include "ui/kit/qt_glue.h"
#include "util/text.h"

namespace tolva {

namespace {

QVariant value_of(const std::optional<int64_t>& task_id) {
  // task_id_of turns the invalid variant back into no task, so the round trip keeps the no-task
  // choice.
  return task_id ? QVariant(static_cast<qlonglong>(*task_id)) : QVariant();
}

std::vector<kit::SelectGroup> to_select_groups(const Items& items) {
  std::vector<kit::SelectGroup> out;
  out.reserve(items.size());
  for (const ChoiceGroup& g : items) {
    kit::SelectGroup sg;
    sg.title = qs(g.title);
    for (const ChoiceItem& item : g.items) {
      kit::SelectItem si;
      si.label = qs(item.label);
      si.title = qs(item.title());
      // The high byte sets the alpha to fully opaque: 0x3366cc becomes 0xff3366cc.
      if (item.color) si.color = QColor::fromRgb(*item.color | 0xff000000u);
      si.value = value_of(item.task_id);
      sg.items.push_back(std::move(si));
    }
    out.push_back(std::move(sg));
  }
  return out;
}

}  // namespace

std::string ChoiceItem::title() const {
  if (!project) return label;
  return project_task_label(*project, label);
}

bool choice_item_matches(std::string_view query, const ChoiceItem& item) {
  if (query.empty()) return true;
  // Both sides are lower-cased and compared as substrings: the query "web" matches "Site ›
  // Website".
  return to_lower(item.title()).find(to_lower(query)) != std::string::npos;
}

std::optional<std::pair<int, std::vector<int>>> choice_group_search(std::string_view query,
                                                                    int index,
                                                                    const ChoiceGroup& group) {
  std::vector<int> hits;
  for (int i = 0; i < static_cast<int>(group.items.size()); ++i) {
    if (choice_item_matches(query, group.items[i])) hits.push_back(i);
  }
  // If no item matches but the group title does, the group stays with an empty hit list. For
  // example, "acme" on a group titled "Acme" with no matching task gives (index, {}).
  if (!hits.empty()) return std::pair(index, std::move(hits));
  if (to_lower(group.title).find(to_lower(query)) != std::string::npos)
    return std::pair(index, std::vector<int>());
  return std::nullopt;
}

Items task_items(const std::vector<Project>& projects, const std::vector<Task>& tasks,
                 std::optional<int64_t> wanted) {
  Items items;
  // The no-task group always comes first, with a single item whose task id is empty.
  items.push_back(
      {translate_key("picker.unassigned"),
       {ChoiceItem{std::nullopt, translate_key("common.no_task"), std::nullopt, std::nullopt}}});
  struct Keyed {
    const Project* project;
    std::string key;
  };
  std::vector<Keyed> order;
  order.reserve(projects.size());
  // Each project's lower-cased key is computed once here rather than in every comparison.
  for (const Project& p : projects) order.push_back({&p, to_lower(p.name)});
  // std::string compares as unsigned bytes; a proper prefix sorts first.
  std::stable_sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
    // Non-archived projects sort before archived ones. The stable sort keeps the input order for
    // projects whose keys are equal.
    if (a.project->archived != b.project->archived) return !a.project->archived;
    return a.key < b.key;
  });
  for (const Keyed& k : order) {
    const Project& project = *k.project;
    ChoiceGroup group{project.name, {}};
    for (const Task& task : tasks) {
      if (task.project_id != project.id) continue;
      const bool active = !project.archived && !task.archived;
      const bool is_wanted = wanted && *wanted == task.id;
      // An archived task, or any task of an archived project, is listed only when it is the wanted
      // one, and it is then labelled as archived.
      if (!active && !is_wanted) continue;
      std::string label =
          active ? task.name : translate_key("common.archived_task", {{"name", task.name}});
      group.items.push_back(ChoiceItem{task.id, std::move(label), project.name, task.color});
    }
    // Projects left without listed tasks are dropped, which keeps every group non-empty.
    if (!group.items.empty()) items.push_back(std::move(group));
  }
  return items;
}

namespace {

void install_search(TaskPicker& picker) {
  // A copy of the items, so the search never reads a picker that moved.
  picker.select->set_search(
      [items = picker.items](const QString& query, int index,
                             const kit::SelectGroup&) -> std::optional<std::vector<int>> {
        // An index outside the copied items gives no results instead of reading past the end.
        if (index < 0 || index >= static_cast<int>(items.size())) return std::nullopt;
        auto hit = choice_group_search(to_std(query), index, items[index]);
        if (!hit) return std::nullopt;
        return std::move(hit->second);
      });
}

}  // namespace

TaskPicker new_task_picker(std::string placeholder_key, QWidget* parent) {
  TaskPicker picker;
  picker.placeholder = std::move(placeholder_key);
  auto* select = new kit::SearchableSelect(parent);
  select->setObjectName("select");
  picker.select = select;
  install_search(picker);
  select->set_placeholder(tr_key(picker.placeholder));
  return picker;
}

void sync_task_picker(TaskPicker& picker, Items items, std::optional<int64_t> wanted) {
  if (!picker.select) return;
  // The defaulted comparison checks every field of every item, so a changed colour or label also
  // rebuilds the list.
  if (items != picker.items) {
    picker.items = std::move(items);
    install_search(picker);
    picker.select->set_groups(to_select_groups(picker.items));
  }
  if (const kit::SelectItem* chosen = picker.select->selected_item()) {
    // This also returns when no task is wanted and the no-task item is chosen, since both ids are
    // empty.
    if (task_id_of(chosen->value) == wanted) return;
  }
  picker.select->set_selected(picker.select->find_value(value_of(wanted)));
}

kit::SearchableSelect* choice_select(TaskPicker& picker) {
  if (!picker.select) return nullptr;
  // The placeholders are translated again on every call, so placing the select after a language
  // change shows the current text.
  picker.select->setObjectName("select");
  picker.select->set_placeholder(tr_key(picker.placeholder));
  picker.select->set_search_placeholder(tr_key("picker.search"));
  return picker.select;
}

std::optional<int64_t> task_id_of(const QVariant& value) {
  if (!value.isValid()) return std::nullopt;
  return static_cast<int64_t>(value.toLongLong());
}

std::optional<int64_t> chosen_task(const TaskPicker& picker) {
  if (!picker.select) return std::nullopt;
  const kit::SelectItem* item = picker.select->selected_item();
  // With nothing selected this returns none, the same as when the no-task item is chosen.
  return item ? task_id_of(item->value) : std::nullopt;
}

}  // namespace tolva
