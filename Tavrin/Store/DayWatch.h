#pragma once

// The one source of "the day changed" for the views that show due dates, days left and today:
// they compute today when they draw, so they draw again when the calendar day turns over. It
// looks at the next local midnight, and at least once a minute: a changed clock or time zone
// does not move a waiting timer, and a suspend stops it, so a minute after either at the most
// the views show the new day. The day is the store's moment in the store's calendar as it is at
// each look; a clock or calendar set on the store is taken at once, without a change. GUI
// thread only.

#include "common/LocalCalendar.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tavrin {

class WibbeltStore;

class DayWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayWatch)

public:
    static constexpr std::chrono::milliseconds longestWait = std::chrono::seconds(60);

    explicit DayWatch(WibbeltStore& store);

    // The day of the last look and the calendar it was seen in.
    QDate day() const { return m_day; }
    const LocalCalendar& calendar() const { return m_seen; }
    // Looks now: says dayChanged() when the day or the time zone differs from the last look,
    // then waits for the next one.
    void check();
    // The time from `now` to the start of the next day in `calendar`.
    static std::chrono::milliseconds untilNextDay(const QDateTime& now, const LocalCalendar& calendar);
    // What the timer waits for the next look: until the next day, at most `longestWait`.
    std::chrono::milliseconds wait() const { return m_timer.intervalAsDuration(); }

    // Calls `redraw` after each change of day while `context` lives, when the store has a watch.
    static void follow(const WibbeltStore& store, QObject* context, const std::function<void()>& redraw);

Q_SIGNALS:
    void dayChanged();

private:
    void look();

    const WibbeltStore& m_store;
    LocalCalendar m_seen;
    QDate m_day;
    QTimer m_timer;
};

} // namespace tavrin
