#include "Tavrin/Store/SliceClock.h"

#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

SliceClock::SliceClock(WibbeltStore& store, Rebase rebase)
    : m_store(store), m_rebase(std::move(rebase)), m_calendar(store.clock().calendar())
{
    // The watch has just read the store's calendar: a new day or zone is taken from it.
    DayWatch::follow(store, this, [this] {
        if (const DayWatch* watch = m_store.findSlice<DayWatch>())
            take(watch->calendar());
    });
    connect(&store.clock(), &StoreClock::clockSet, this, [this] { take(m_store.clock().calendar()); });
}

QDateTime SliceClock::now() const
{
    return m_store.now();
}

void SliceClock::take(LocalCalendar calendar)
{
    m_rebase(m_calendar, calendar);
    m_calendar = std::move(calendar);
}

} // namespace tavrin
