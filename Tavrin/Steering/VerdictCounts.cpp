/*
 * Keeps a running total for each of four lists. The constructor and replace() both go through
 * add(), and count() reads a total back while the time window holds.
 */
#include "Tavrin/Steering/VerdictCounts.h"

#include "Tavrin/SteeringDigests/VerdictRows.h"

#include <algorithm>

namespace tavrin {

namespace {

// The position here is also the index into m_counts, so both need the same length.
constexpr std::array<MainList, 4> verdictLists{MainList::Weiter, MainList::Park, MainList::Stopp,
                                               MainList::Unentschieden};

} // namespace

VerdictCounts::VerdictCounts(const std::vector<SteeringItem>& items, QDateTime at) : m_window(std::move(at))
{
    for (const SteeringItem& item : items)
        add(item, 1);
}

void VerdictCounts::replace(const SteeringItem& before, const SteeringItem& after)
{
    add(before, -1);
    add(after, 1);
}

std::optional<qsizetype> VerdictCounts::count(MainList list, const QDateTime& now) const
{
    const auto found = std::find(verdictLists.begin(), verdictLists.end(), list);
    if (found == verdictLists.end() || !m_window.holdsAt(now))
        return std::nullopt;
    return m_counts[size_t(found - verdictLists.begin())];
}

// Membership is tested at the window's start rather than the current time, so subtracting a row
// matches how it was counted.
void VerdictCounts::add(const SteeringItem& item, qsizetype sign)
{
    for (size_t at = 0; at < verdictLists.size(); ++at)
        if (VerdictRows::belongs(item, verdictLists[at], m_window.from()))
            m_counts[at] += sign;
    if (sign > 0)
        m_window.takeIn(item);
}

} // namespace tavrin
