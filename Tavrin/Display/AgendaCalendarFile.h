#pragma once

// The appointments of one iCalendar file (RFC 5545) that begin in a window: recurring events are
// expanded, their exceptions and moved instances honoured. All-day and cancelled events are left
// out, and so is an event whose attendee list holds one of the user's addresses with the answer
// "declined" (the first of the user's entries decides). Times without a zone are read on the
// user's calendar. Damaged input yields what could be read of it, never a failure.
//
// Expanding is budgeted: the whole reading, the file, each event and each time zone may walk so
// many steps in so much time (an instance of a rule, a time it steps through to find one, an
// extra or an exception date). An event past its budget is left out, a zone past its budget (or one whose
// changes recur more often than yearly) is dropped and its times read on the user's calendar,
// and once the file's budget is spent the events after it are left out; each says so in a note.
// Reading the text is paid from the same budgets, part by part (CalendarFeed): a text past the
// file's parts is too large, one past the reading's is left for the calendars before it, and of
// what was read before only the events that do not repeat are kept, as what follows may move a
// series' instances or define a zone.

#include "Tavrin/Display/AgendaReading.h"
#include "Tavrin/Display/RecurrenceBudget.h"
#include "common/LocalCalendar.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

namespace tavrin::AgendaCalendarFile {

// A subscription of many years with hourly events stays well inside these.
struct Budgets {
    // A part of the text costs libical some hundred bytes to hold while the file is read.
    RecurrenceBudget::Limits file{2'000'000, std::chrono::seconds(4), 500'000};
    RecurrenceBudget::Limits event{200'000, std::chrono::seconds(1)};
    RecurrenceBudget::Limits zone{20'000, std::chrono::milliseconds(500)};
    // All the calendars of one reading together: a dozen subscriptions at their budget would hold
    // the agenda for a minute.
    RecurrenceBudget::Limits reading{4'000'000, std::chrono::seconds(6), 2'000'000};
};

// The occurrences starting in [from, to], in file order, each occurrence of a series in time
// order; untitled events read "Appointment". `ownAddresses` are the user's mail addresses
// (compared without case). The file's budget lies inside `whole`, the one of all the calendars
// read together, when there is one.
AgendaReading appointments(const QByteArray& ics, const QDateTime& from, const QDateTime& to,
                           const QStringList& ownAddresses, const LocalCalendar& calendar,
                           const Budgets& budgets = Budgets(), RecurrenceBudget* whole = nullptr);

} // namespace tavrin::AgendaCalendarFile
