/*
 * Swaps the clock's two sources; each setter stores the new function before emitting, so a slot
 * that reads it gets the new value.
 */
#include "Tavrin/Store/StoreClock.h"

#include "common/Dates.h"

namespace tavrin {

StoreClock::StoreClock() : m_clock(&dates::now), m_calendar(&LocalCalendar::current)
{
}

void StoreClock::setClock(Clock clock)
{
    m_clock = std::move(clock);
    Q_EMIT clockSet();
}

void StoreClock::setCalendar(CalendarSource calendar)
{
    m_calendar = std::move(calendar);
    Q_EMIT clockSet();
}

} // namespace tavrin
