#pragma once

// What expanding a calendar's repeating rules may cost: instances walked and processor time of
// the expanding thread. A budget may lie inside a larger one (an event's or a zone's inside its
// calendar's): each instance counts against both, and whichever runs out first stops the walk.
//
// The time is the thread's processor time, not the steady clock: a reading also waits on the
// calendar service between its calendars, and a busy machine stretches every walk, and neither
// is what the walk costs; on the steady clock both left a user's appointments out. A budget is
// made and spent on one thread (each reading runs start to end on the thread that asked).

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

    // The calling thread's processor time so far.
    static std::chrono::nanoseconds threadTime();

private:
    bool ownSpent(std::chrono::nanoseconds now);
    // The thread's time, read afresh every `clockEvery` looks: reading it is a system call, and
    // a walk takes millions of instances.
    std::chrono::nanoseconds now();

    static constexpr int clockEvery = 256;

    std::int64_t m_left;
    std::chrono::nanoseconds m_deadline;
    RecurrenceBudget* m_whole;
    bool m_spent = false;
    int m_untilLook = 0;
    std::chrono::nanoseconds m_lastLook{};
};

} // namespace tavrin
