#pragma once

// The calendars Evolution's data server keeps for the desktop (its local calendars and the
// caches of the CalDAV, Google or Exchange accounts set up there), read through libecal. GLib's
// traffic stays on a main context of each reading's own, so the GUI thread's context never
// sees it. What the service hands back is outside input: each calendar's events go through the
// iCalendar reader, with bounds on how many calendars, events and bytes are taken.

#include "Tavrin/Display/AgendaReading.h"
#include "Tavrin/Display/RecurrenceBudget.h"
#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrin::EvolutionCalendars {

// The service's bus name: a reading begins by asking whether it answers.
inline constexpr char registryName[] = "org.gnome.evolution.dataserver.Sources5";
// Long enough for the session bus to start the service and a calendar's backend.
inline constexpr std::chrono::milliseconds usualWait{10000};

constexpr std::chrono::milliseconds calendarsWait(std::chrono::milliseconds wait)
{
    return 3 * wait;
}

// The appointments starting in [from, to], calendar by calendar, each as the iCalendar reader
// gives them, with its notes after the calendar's name.
struct Reading : AgendaReading {
    // The enabled event calendars that were read, by their source's identifier (a local
    // calendar keeps its calendar.ics in a folder of that name).
    QStringList calendars;
};

// Nothing when the session bus or the service is not there, or no answer came within `wait`.
// A calendar that gives no answer within `wait` is left out; the calendars together take at most
// calendarsWait(wait). Their repeating events are expanded within `whole`, the budget of the
// reading they are part of (their own when none is given). Blocking: call it on a worker.
std::optional<Reading> read(const QDateTime& from, const QDateTime& to, const QStringList& ownAddresses,
                            const LocalCalendar& calendar, std::chrono::milliseconds wait = usualWait,
                            RecurrenceBudget* whole = nullptr);

} // namespace tavrin::EvolutionCalendars
