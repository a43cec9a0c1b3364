// An edit of the entry the program last saw running, after another program
// has ended it: the stored end is never cleared.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include "support/tracker_fixture.h"
#include "tracker/editing.h"

namespace tolva::test {
namespace {

// SetUp starts an entry and keeps the Tracker's copy in seen. Another connection then gives that
// entry an end at kNow + 600, and the Tracker does not reload, so tracker->running still shows it
// as running.
class StaleRunning : public TrackerFixture {
 protected:
  void SetUp() override {
    TrackerFixture::SetUp();
    const int64_t work = project("Work");
    mail = task(work, "Mail");
    ASSERT_TRUE(tracker->start_entry("writing", std::nullopt).ok());
    seen = *tracker->running;
    // Another program ends it; the Tracker has not reloaded since.
    SQLite::Database other(db_path.string(), SQLite::OPEN_READWRITE);
    other.exec("UPDATE entry SET end_ts = " + std::to_string(kNow + 600) +
               " WHERE id = " + std::to_string(seen.id));
    ASSERT_TRUE(tracker->running.has_value());
  }

  std::optional<int64_t> stored_end() {
    const int64_t end = scalar("SELECT end_ts FROM entry WHERE id = " + std::to_string(seen.id));
    // A result of -1 is read here as no stored end.
    return end == -1 ? std::nullopt : std::optional<int64_t>(end);
  }

  int64_t mail = 0;
  Entry seen;
};

TEST_F(StaleRunning, PickingATaskKeepsTheEndAndShowsTheEntryEnded) {
  Entry e = seen;
  e.task_id = mail;
  // The update carries seen's empty end, yet the stored end stays. The Tracker then no longer
  // shows the entry as running.
  ASSERT_TRUE(tracker->update_entry(e).ok());
  EXPECT_EQ(stored_end(), kNow + 600);
  EXPECT_EQ(scalar("SELECT task_id FROM entry WHERE id = " + std::to_string(seen.id)), mail);
  EXPECT_FALSE(tracker->running.has_value());
  EXPECT_EQ(count("entry"), 1);
}

TEST_F(StaleRunning, TheFormsSaveKeepsTheEndOrRefusesAStartAfterIt) {
  // seen still has no end. The save keeps the stored end and moves only the start.
  ASSERT_TRUE(save_entry_in_tracker(*tracker, " notes ", seen, kNow - 60, std::nullopt, mail).ok());
  EXPECT_EQ(stored_end(), kNow + 600);
  EXPECT_EQ(scalar("SELECT start_ts FROM entry WHERE id = " + std::to_string(seen.id)), kNow - 60);

  const int before = notified;
  // A start of kNow + 601 is one second after the stored end. It is refused with one notification,
  // and the row keeps its end and its earlier start.
  auto late = save_entry_in_tracker(*tracker, "late", seen, kNow + 601, std::nullopt, mail);
  ASSERT_FALSE(late.ok());
  EXPECT_EQ(late.error(), StoreError::message("error.end_before_start"));
  EXPECT_EQ(notified, before + 1);
  EXPECT_EQ(stored_end(), kNow + 600);
  EXPECT_EQ(scalar("SELECT start_ts FROM entry WHERE id = " + std::to_string(seen.id)), kNow - 60);
}

}  // namespace
}  // namespace tolva::test
