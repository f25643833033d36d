/*
 * Meters the work of reading a calendar by instances, text parts and thread processor time.
 * Budgets form a chain through m_whole, and each charge must fit every link before any link is
 * debited.
 */
#include "Tavrin/Display/RecurrenceBudget.h"

#include <ctime>

namespace tavrin {

std::chrono::nanoseconds RecurrenceBudget::threadTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The time limit runs from construction. The enclosing budget is not owned and must outlive this
// one.
RecurrenceBudget::RecurrenceBudget(Limits limits, RecurrenceBudget* whole)
    : m_left(limits.instances), m_partsLeft(limits.parts), m_deadline(threadTime() + limits.time), m_whole(whole)
{
}

bool RecurrenceBudget::ownSpent(std::chrono::nanoseconds now)
{
    if (!m_spent && (m_left <= 0 || now >= m_deadline))
        m_spent = true;
    return m_spent;
}

std::chrono::nanoseconds RecurrenceBudget::now()
{
    // Starting from 0, the first call reads the clock, the next 255 reuse that reading and call
    // 257 reads again.
    if (m_untilLook-- <= 0) {
        m_untilLook = clockEvery - 1;
        m_lastLook = threadTime();
    }
    return m_lastLook;
}

bool RecurrenceBudget::take(std::int64_t instances)
{
    const auto now = this->now();
    // Checking the whole chain first means a refusal debits nobody. With 3 left, take(5) marks
    // that budget spent for good.
    for (RecurrenceBudget* budget = this; budget; budget = budget->m_whole)
        if (budget->ownSpent(now) || budget->m_left < instances) {
            budget->m_spent = true;
            return false;
        }
    for (RecurrenceBudget* budget = this; budget; budget = budget->m_whole)
        budget->m_left -= instances;
    return true;
}

bool RecurrenceBudget::takeParts(std::int64_t parts)
{
    // Using up the parts exactly still succeeds; only a refused request sets the flag.
    for (RecurrenceBudget* budget = this; budget; budget = budget->m_whole)
        if (budget->m_partsSpent || budget->m_partsLeft < parts) {
            budget->m_partsSpent = true;
            return false;
        }
    for (RecurrenceBudget* budget = this; budget; budget = budget->m_whole)
        budget->m_partsLeft -= parts;
    return true;
}

bool RecurrenceBudget::spent()
{
    const auto now = this->now();
    for (RecurrenceBudget* budget = this; budget; budget = budget->m_whole)
        if (budget->ownSpent(now))
            return true;
    return false;
}

} // namespace tavrin
