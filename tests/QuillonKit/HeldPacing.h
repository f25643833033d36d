#pragma once

// Pacing whose pauses wait until the test lets them end: each pause is written down with its
// length and parks until release() ends every pause of that length that is waiting then.

#include "QuillonKit/ViewPacing.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QObject>

#include <memory>
#include <vector>

namespace tavrin::quillon::kittest {

class HeldClock final : public QObject {
    Q_OBJECT
public:
    std::vector<qint64> started;
    std::vector<std::pair<quint64, qint64>> waiting;
    quint64 lastTicket = 0;

    qsizetype waitingFor(qint64 length) const
    {
        return std::count_if(waiting.begin(), waiting.end(),
                             [length](const auto& pause) { return pause.second == length; });
    }
    // Ends the pauses of this length that wait now and lets what they held run on; answers how many.
    qsizetype release(qint64 length)
    {
        const auto before = waiting.size();
        std::erase_if(waiting, [length](const auto& pause) { return pause.second == length; });
        const qsizetype ended = qsizetype(before - waiting.size());
        Q_EMIT released();
        settle();
        return ended;
    }
    // Ends the oldest waiting pause of this length.
    void releaseOldest(qint64 length)
    {
        const auto oldest = std::find_if(waiting.begin(), waiting.end(),
                                         [length](const auto& pause) { return pause.second == length; });
        if (oldest != waiting.end())
            waiting.erase(oldest);
        Q_EMIT released();
        settle();
    }
    // Coroutines resume through queued calls: deliver them, and the ones they queue in turn.
    static void settle()
    {
        for (int round = 0; round < 20; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    bool isWaiting(quint64 ticket) const
    {
        return std::any_of(waiting.begin(), waiting.end(),
                           [ticket](const auto& pause) { return pause.first == ticket; });
    }
Q_SIGNALS:
    void released();
};

inline QCoro::Task<> heldPause(std::shared_ptr<HeldClock> clock, std::chrono::milliseconds length)
{
    const quint64 ticket = ++clock->lastTicket;
    clock->started.push_back(length.count());
    clock->waiting.emplace_back(ticket, length.count());
    while (clock->isWaiting(ticket))
        co_await qCoro(clock.get(), &HeldClock::released);
}

inline ViewPacing heldPacing(const std::shared_ptr<HeldClock>& clock)
{
    ViewPacing pacing;
    pacing.now = [] { return qint64(0); };
    pacing.pause = [clock](std::chrono::milliseconds length) { return heldPause(clock, length); };
    return pacing;
}

} // namespace tavrin::quillon::kittest
