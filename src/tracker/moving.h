#pragma once
// Where a dragged task lands.
#include <cstdint>
#include <optional>

namespace tolva {

struct DropTarget {
  int64_t project_id = 0;              // the project that receives the task
  std::optional<int64_t> before_task;  // lands right before this task; none = at the end
  friend bool operator==(const DropTarget&, const DropTarget&) = default;
};

}  // namespace tolva
