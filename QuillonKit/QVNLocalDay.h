#pragma once

// The key of a local calendar day, "2025-03-07": the day that holds `moment` in the calendar's
// time zone. The briefing's gate remembers days by it.

#include "common/LocalCalendar.h"

#include <QString>

namespace tavrin::quillon {

QString qvnLocalDay(const QDateTime& moment, const LocalCalendar& calendar);

} // namespace tavrin::quillon
