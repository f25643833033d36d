#pragma once

// A slice's clock: the store's moment, and the calendar the slice's dates are held in. That
// calendar is the store's; it is taken again at each change of day or zone the day watch sees
// and whenever the store's clock or calendar is set, and `rebase` then moves each held date to
// the same day in the new calendar. A slice whose dates need no calendar reads store.now().
// GUI thread only.

#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QObject>

#include <functional>

namespace tavrin {

class WibbeltStore;

class SliceClock final : public QObject {
    Q_DISABLE_COPY_MOVE(SliceClock)

public:
    using Rebase = std::function<void(const LocalCalendar& from, const LocalCalendar& to)>;

    SliceClock(WibbeltStore& store, Rebase rebase);

    QDateTime now() const;
    const LocalCalendar& calendar() const { return m_calendar; }

private:
    void take(LocalCalendar calendar);

    WibbeltStore& m_store;
    Rebase m_rebase;
    LocalCalendar m_calendar;
};

} // namespace tavrin
