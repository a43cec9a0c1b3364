#pragma once
// The week table as screen readers read it: a table named by the week it
// shows, whose rows are the totals row and the project and task rows, and
// whose columns are the shown days and the total. The header row's heads are
// the day labels and "Total" as shown ("Project" over the names); each row
// is headed by its name. Each cell reads its figure as shown, "–" as what it
// means; the day totals add the daily target their bars stand against. The
// keyboard's cell is the focused one.

namespace tolva::reports {

// Installs the interfaces once; the table calls it first in its constructor.
void make_week_table_accessible();

}  // namespace tolva::reports
