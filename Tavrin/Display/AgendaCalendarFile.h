#pragma once

// The appointments of one iCalendar file (RFC 5545) that begin in a window: recurring events are
// expanded, their exceptions and moved instances honoured. All-day and cancelled events are left
// out, and so is an event whose attendee list holds one of the user's addresses with the answer
// "declined" (the first of the user's entries decides). Times without a zone are read on the
// user's calendar. Damaged input yields what could be read of it, never a failure.

#include "Tavrin/Display/AgendaItem.h"
#include "common/LocalCalendar.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <vector>

namespace tavrin::AgendaCalendarFile {

// The occurrences starting in [from, to], in file order, each occurrence of a series in time
// order; untitled events read "Appointment". `ownAddresses` are the user's mail addresses
// (compared without case).
std::vector<AgendaItem> appointments(const QByteArray& ics, const QDateTime& from, const QDateTime& to,
                                     const QStringList& ownAddresses, const LocalCalendar& calendar);

} // namespace tavrin::AgendaCalendarFile
