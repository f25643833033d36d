/*
 * Rearms a single-shot timer at each look(), which also records the day and calendar it saw.
 * check() compares those with the ones from before the look to decide on dayChanged(), while the
 * constructor and a newly set clock call look() directly and so stay silent.
 */
#include "Tavrin/Store/DayWatch.h"

#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {

DayWatch::DayWatch(WibbeltStore& store) : m_store(store)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DayWatch::check);
    connect(&store.clock(), &StoreClock::clockSet, this, &DayWatch::look);
    look();
}

void DayWatch::check()
{
    const QDate before = m_day;
    const QByteArray zoneBefore = m_seen.zone.id();
    look();
    if (m_day != before || m_seen.zone.id() != zoneBefore)
        Q_EMIT dayChanged();
}

void DayWatch::look()
{
    const QDateTime now = m_store.now();
    m_seen = m_store.clock().calendar();
    m_day = m_seen.dayOf(now);
    // At 23:59:30 this waits 30 s, at noon the full 60 s; the lower bound keeps a zero or negative
    // distance from reaching the timer.
    m_timer.start(std::clamp(untilNextDay(now, m_seen), std::chrono::milliseconds(1), longestWait));
}

std::chrono::milliseconds DayWatch::untilNextDay(const QDateTime& now, const LocalCalendar& calendar)
{
    return std::chrono::milliseconds(now.msecsTo(calendar.startOf(calendar.dayOf(now).addDays(1))));
}

void DayWatch::follow(const WibbeltStore& store, QObject* context, const std::function<void()>& redraw)
{
    if (DayWatch* watch = store.findSlice<DayWatch>())
        connect(watch, &DayWatch::dayChanged, context, redraw);
}

} // namespace tavrin
