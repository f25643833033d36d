/*
 * Converts the dues of goals and to-dos between the stored day and the start of that day in a
 * calendar. settle(), forFile() and rebase() each give eachDue() one conversion, which it applies
 * to every due there is.
 */
#include "Tavrin/Goals/DueDays.h"

#include "portfolio-library/GoalsFile.h"

#include <type_traits>

namespace tavrin::DueDays {
namespace {

template <typename Record, typename Change>
void eachDue(std::vector<Record>& records, Change change)
{
    for (Record& record : records) {
        // A to-do's due is optional and stays absent when it is; a goal's due is a plain QDateTime
        // and is always converted.
        if constexpr (std::is_same_v<Record, Todo>) {
            if (record.due)
                record.due = change(*record.due);
        } else {
            record.due = change(record.due);
        }
    }
}

} // namespace

template <typename Record>
void settle(std::vector<Record>& records, const LocalCalendar& calendar)
{
    eachDue(records, [&](const QDateTime& due) { return calendar.startOf(GoalsFile::dueDay(due, calendar.zone)); });
}

// Takes the records by value, so the caller's own keep their dues in memory form.
template <typename Record>
std::vector<Record> forFile(std::vector<Record> records, const LocalCalendar& calendar)
{
    eachDue(records, [&](const QDateTime& due) { return GoalsFile::storedDue(calendar.dayOf(due)); });
    return records;
}

template <typename Record>
void rebase(std::vector<Record>& records, const LocalCalendar& from, const LocalCalendar& to)
{
    // The day has to be read in the old calendar: the start of Friday in Berlin is still Thursday
    // in New York.
    eachDue(records, [&](const QDateTime& due) { return to.startOf(from.dayOf(due)); });
}

// The templates are defined here and not in the header, so other sources link against these
// instances; a further record type needs its own.
template void settle(std::vector<Goal>&, const LocalCalendar&);
template void settle(std::vector<Todo>&, const LocalCalendar&);
template std::vector<Goal> forFile(std::vector<Goal>, const LocalCalendar&);
template std::vector<Todo> forFile(std::vector<Todo>, const LocalCalendar&);
template void rebase(std::vector<Goal>&, const LocalCalendar&, const LocalCalendar&);
template void rebase(std::vector<Todo>&, const LocalCalendar&, const LocalCalendar&);

} // namespace tavrin::DueDays
