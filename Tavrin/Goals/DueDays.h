#pragma once

// Due days are calendar days: a to-do due Friday stays due Friday when the user's time zone
// changes. In memory a due is the start of its day in the store's calendar; the files hold
// the day itself (GoalsFile::storedDue). These move dues between the two and onto a new
// calendar.

#include "Tavrin/Goals/Goal.h"
#include "Tavrin/Goals/Todo.h"
#include "common/LocalCalendar.h"

#include <vector>

namespace tavrin::DueDays {

// For goals and to-dos. As read from the file: each due becomes the start of the day it names
// in `calendar`.
template <typename Record>
void settle(std::vector<Record>& records, const LocalCalendar& calendar);
// As written to the file: each due becomes its day in `calendar`, stored.
template <typename Record>
std::vector<Record> forFile(std::vector<Record> records, const LocalCalendar& calendar);
// The calendar changed from `from` to `to`: each due keeps its day.
template <typename Record>
void rebase(std::vector<Record>& records, const LocalCalendar& from, const LocalCalendar& to);

} // namespace tavrin::DueDays
