#pragma once

// A day watch on a test's own clock and calendar, attached to its store once.

#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::test {

inline DayWatch& fixedDayWatch(WibbeltStore& store, DayWatch::Clock clock, const LocalCalendar& calendar)
{
    DayWatch& watch = store.attachOnce<DayWatch>();
    watch.setCalendar([calendar] { return calendar; });
    watch.setClock(std::move(clock));
    return watch;
}

} // namespace tavrin::test
