#pragma once

// Where the display's agenda comes from: the iCalendar files in the support folder's
// "calendars" folder (a subscription or an export the user puts there), the calendars of
// Evolution's data server where the desktop runs it, and, where that service is not there, each
// "calendar.ics" of the local calendars Evolution keeps. Calendar access is the
// user's choice in the display's settings, kept in the defaults; without it nothing is read.

#include "Tavrin/Display/AgendaCalendarFile.h"
#include "Tavrin/Display/AgendaReading.h"
#include "common/LocalCalendar.h"
#include "common/Result.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace tavrin::AgendaSources {

// The defaults key of the access switch.
const QString& accessKey();
bool accessGranted();
// Grants access (the user asked for it); fails, saying why, when the choice could not be stored.
Result<void> grantAccess();

// <support folder>/calendars/*.ics and <data folder>/evolution/calendar/*/calendar.ics that exist,
// sorted by path.
QStringList files();

// The appointments to show: every readable source's appointments selected together
// (AgendaText::select), and the notes of what was left out, each after its calendar's name.
// Empty without access. Blocking file reads and calls to the calendar
// service (bounded by EvolutionCalendars::usualWait): call it on a worker.
AgendaReading upcoming(const QDateTime& now, const QStringList& ownAddresses, const LocalCalendar& calendar);

// The same over the given files, whatever the access switch says. One budget holds for the
// whole reading (`budgets.reading`), each file's within it.
AgendaReading upcomingIn(const QStringList& paths, const QDateTime& now, const QStringList& ownAddresses,
                         const LocalCalendar& calendar,
                         const AgendaCalendarFile::Budgets& budgets = AgendaCalendarFile::Budgets());

} // namespace tavrin::AgendaSources
