/*
 * Stores one note per week under a date key and matches keys within three days of a week's start,
 * so a note stays found when the key was written for a nearby date. Saving replaces every row in
 * that window with a single row, keeping an existing key. Blank text deletes the window's rows.
 * Loading joins the window's bodies oldest key first, separated by blank lines.
 */
#include "tracker/notes.h"

#include <SQLiteCpp/Statement.h>

#include "store/rows.h"
#include "store/transaction.h"
#include "util/text.h"

namespace tolva {

namespace {

constexpr const char* kDeleteWindowSql = "DELETE FROM note WHERE week_start BETWEEN ?1 AND ?2";
constexpr const char* kKeySql =
    "SELECT week_start FROM note WHERE week_start BETWEEN ?1 AND ?2 "
    "ORDER BY week_start <> ?3, week_start LIMIT 1";
constexpr const char* kInsertSql = "INSERT INTO note (week_start, body) VALUES (?1, ?2)";
constexpr const char* kLoadSql =
    "SELECT body FROM note WHERE week_start BETWEEN ?1 AND ?2 ORDER BY week_start";

std::string shifted_iso(LocalDate date, int64_t days) {
  // When the shift fails, the unshifted date is used, so the window narrows on that side.
  auto shifted = add_days(date, days);
  return format_iso_date(shifted ? *shifted : date);
}

}  // namespace

std::pair<std::string, std::string> note_key_window(LocalDate date) {
  return {shifted_iso(date, -3), shifted_iso(date, 3)};
}

Result<void, StoreError> save_week_note(Connection& db, LocalDate week_start,
                                        std::string_view text) {
  // A body the row readers refuse would make the week's notes unreadable.
  if (auto bad = invalid_text_error(text, "note")) return make_err(std::move(*bad));
  auto [lower, upper] = note_key_window(week_start);
  // Blank text deletes in a single statement, without a transaction.
  if (is_blank(text)) {
    TOLVA_RETURN_IF_ERROR(execute(db, kDeleteWindowSql, lower, upper));
    return {};
  }
  std::string first_day = format_iso_date(week_start);
  std::string body(text);
  TOLVA_TRY(tx, Transaction::begin(db));
  auto written = guarded([&]() -> Result<void, StoreError> {
    std::string key = first_day;
    {
      // An exact match sorts first (week_start <> ?3 is 0 for it), then the earliest key. Rows
      // three days before and exactly at the week start would give the exact one.
      SQLite::Statement s(db, kKeySql);
      bind_all(s, lower, upper, first_day);
      if (s.executeStep()) {
        TOLVA_TRY(stored_key, column_text(s, 0, "week_start"));
        key = std::move(stored_key);
      }
    }
    {
      // Deleting the whole window also removes older duplicates, so one row remains for the week.
      SQLite::Statement s(db, kDeleteWindowSql);
      bind_all(s, lower, upper);
      s.exec();
    }
    {
      SQLite::Statement s(db, kInsertSql);
      bind_all(s, key, body);
      s.exec();
    }
    return {};
  });
  // Rollback undoes a delete done before a failed insert, so the old note is not lost.
  if (!written) {
    tx.rollback();
    return make_err(std::move(written).error());
  }
  return tx.commit();
}

Result<std::string, StoreError> load_week_notes(const Connection& db, LocalDate week_start) {
  auto [lower, upper] = note_key_window(week_start);
  return guarded([&]() -> Result<std::string, StoreError> {
    SQLite::Statement s(db, kLoadSql);
    bind_all(s, lower, upper);
    TOLVA_TRY(bodies, collect_rows<std::string>(s, map_note_body_row));
    // No rows give an empty string.
    std::string joined;
    for (size_t i = 0; i < bodies.size(); ++i) {
      if (i > 0) joined += "\n\n";
      joined += bodies[i];
    }
    return joined;
  });
}

}  // namespace tolva
