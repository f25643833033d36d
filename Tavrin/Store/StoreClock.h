#pragma once

// The store's clock: the moment and the user's calendar every slice and view reads, so that one
// view shows one moment and one day. The wall clock and the system's calendar as it is at each
// call, unless a test sets others; clockSet() then tells what holds a day or a zone (the day
// watch, each SliceClock) to take them again. GUI thread only.

#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QObject>

#include <functional>

namespace tavrin {

class StoreClock final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StoreClock)

public:
    using Clock = std::function<QDateTime()>;
    using CalendarSource = std::function<LocalCalendar()>;

    StoreClock();

    QDateTime now() const { return m_clock(); }
    LocalCalendar calendar() const { return m_calendar(); }
    void setClock(Clock clock);
    void setCalendar(CalendarSource calendar);

Q_SIGNALS:
    void clockSet();

private:
    Clock m_clock;
    CalendarSource m_calendar;
};

} // namespace tavrin
