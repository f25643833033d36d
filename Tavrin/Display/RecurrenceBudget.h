#pragma once

// What expanding a calendar's repeating rules may cost: instances walked and time on a steady
// clock. A budget may lie inside a larger one (an event's or a zone's inside its calendar's):
// each instance counts against both, and whichever runs out first stops the walk.

#include <chrono>
#include <cstdint>

namespace tavrin {

class RecurrenceBudget final {
public:
    struct Limits {
        std::int64_t instances;
        std::chrono::milliseconds time;
    };

    explicit RecurrenceBudget(Limits limits, RecurrenceBudget* whole = nullptr);

    // Counts `instances` walked; false once this budget or the one it lies in is spent, or
    // would be by them.
    bool take(std::int64_t instances = 1);
    // Whether this budget or the one it lies in is spent; looks at the clock too.
    bool spent();

private:
    bool ownSpent(std::chrono::steady_clock::time_point now);

    std::int64_t m_left;
    std::chrono::steady_clock::time_point m_deadline;
    RecurrenceBudget* m_whole;
    bool m_spent = false;
};

} // namespace tavrin
