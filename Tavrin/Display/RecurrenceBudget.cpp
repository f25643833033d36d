#include "Tavrin/Display/RecurrenceBudget.h"

namespace tavrin {

RecurrenceBudget::RecurrenceBudget(Limits limits, RecurrenceBudget* whole)
    : m_left(limits.instances), m_deadline(std::chrono::steady_clock::now() + limits.time), m_whole(whole)
{
}

bool RecurrenceBudget::ownSpent(std::chrono::steady_clock::time_point now)
{
    if (!m_spent && (m_left <= 0 || now >= m_deadline))
        m_spent = true;
    return m_spent;
}

bool RecurrenceBudget::take(std::int64_t instances)
{
    const auto now = std::chrono::steady_clock::now();
    for (RecurrenceBudget* budget = this; budget; budget = budget->m_whole)
        if (budget->ownSpent(now) || budget->m_left < instances) {
            budget->m_spent = true;
            return false;
        }
    for (RecurrenceBudget* budget = this; budget; budget = budget->m_whole)
        budget->m_left -= instances;
    return true;
}

bool RecurrenceBudget::spent()
{
    const auto now = std::chrono::steady_clock::now();
    for (RecurrenceBudget* budget = this; budget; budget = budget->m_whole)
        if (budget->ownSpent(now))
            return true;
    return false;
}

} // namespace tavrin
