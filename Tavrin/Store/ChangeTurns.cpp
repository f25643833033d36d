/*
 * Wakes all waiting changes with one signal at each end() or close(), and lets each recheck its
 * own ticket in a loop.
 */
#include "Tavrin/Store/ChangeTurns.h"

#include <QCoro/QCoroSignal>

namespace tavrin {

QCoro::Task<bool> ChangeTurns::waitFor(std::shared_ptr<ChangeTurns> turns, quint64 ticket)
{
    while (!turns->m_closed && turns->m_running != ticket)
        co_await qCoro(turns.get(), &ChangeTurns::moved);
    co_return !turns->m_closed;
}

void ChangeTurns::end()
{
    ++m_running;
    Q_EMIT moved();
}

void ChangeTurns::close()
{
    m_closed = true;
    Q_EMIT moved();
}

} // namespace tavrin
