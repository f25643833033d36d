#include "Tavrin/Steering/RowHorizon.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr qint64 dayMs = 86'400'000;
// Counts in whole seconds turn up to a second after a day's mark, and a threshold of one second
// more than a whole number of days lies a second after it: every change falls within this of a mark.
constexpr qint64 slackMs = 2'000;

qint64 floorDiv(qint64 value, qint64 by)
{
    return value / by - (value % by != 0 && value < 0 ? 1 : 0);
}

} // namespace

RowHorizon::RowHorizon(const QDateTime& builtAt) : m_builtAt(builtAt.toMSecsSinceEpoch())
{
}

void RowHorizon::countsFrom(const std::optional<QDateTime>& from)
{
    if (!from || !from->isValid())
        return;
    const qint64 origin = from->toMSecsSinceEpoch();
    // The first day's mark whose slack reaches past the build; the row holds until its slack begins.
    const qint64 days = floorDiv(m_builtAt - origin - slackMs, dayMs) + 1;
    const qint64 until = origin + days * dayMs - slackMs;
    m_until = m_until ? std::min(*m_until, until) : until;
}

} // namespace tavrin
