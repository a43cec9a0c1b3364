#pragma once
// The Projects page alone in a window wide enough for its rows, on a real
// database file with a fixed now, and the element ids of its rows' parts.
#include <gtest/gtest.h>

#include <cstdint>

#include <QSize>
#include <QString>

#include "support/window_fixture.h"
#include "tracker/tracker.h"
#include "ui/projects/projects_view.h"

namespace tolva {

// The id of a row's part: ("archive-task", 7) gives "archive-task-7".
inline QString id(const char* name, int64_t n) { return QStringLiteral("%1-%2").arg(name).arg(n); }

class ProjectsFixture : public test::PageFixture<ProjectsView> {
 protected:
  QSize page_window_size() const override { return {1000, 700}; }
  // Shown, with the rows the list posts built.
  void show_page() {
    ASSERT_NO_FATAL_FAILURE(PageFixture::show_page());
    test::settle();
  }

  const Task* task_of(int64_t task_id) const {
    for (const Task& t : tracker->tasks)
      if (t.id == task_id) return &t;
    return nullptr;
  }
  const Project* project_of(int64_t project_id) const {
    for (const Project& p : tracker->projects)
      if (p.id == project_id) return &p;
    return nullptr;
  }
};

}  // namespace tolva
