#pragma once
// The days of the Today list as screen readers read them: each day a list
// named by its header's label, with the header's breaks and total as its
// description, whose items are the day's entry rows in their shown order
// (each named by what it shows).

namespace tolva::today {

// Install the interfaces once; the day group and the entry row call these
// first in their constructors.
void make_day_accessible();
void make_row_accessible();

}  // namespace tolva::today
