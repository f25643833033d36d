#pragma once

// A day watch on a test's own clock and calendar, set on its store, attached to it once.

#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::test {

inline DayWatch& fixedDayWatch(WibbeltStore& store, WibbeltStore::Clock clock, const LocalCalendar& calendar)
{
    store.clock().setCalendar([calendar] { return calendar; });
    store.setClock(std::move(clock));
    return store.attachOnce<DayWatch>();
}

} // namespace tavrin::test
