#pragma once

// What reading a calendar may cost: instances of its repeating rules walked, parts of its text
// read, and processor time of the reading thread (the text's reading included). A budget may lie inside a larger one
// (an event's or a zone's inside its calendar's): each instance counts against both, and whichever runs out first stops
// the walk.
//
// The time is the thread's processor time, not the steady clock: a reading also waits on the
// calendar service between its calendars, and a busy machine stretches every walk, and neither
// is what the walk costs; on the steady clock both left a user's appointments out. A budget is
// made and spent on one thread (each reading runs start to end on the thread that asked).

#include <chrono>
#include <cstdint>
#include <limits>

namespace tavrin {

class RecurrenceBudget final {
public:
    struct Limits {
        std::int64_t instances;
        std::chrono::milliseconds time;
        // The parts of a calendar's text that may be read (CalendarFeed).
        std::int64_t parts = std::numeric_limits<std::int64_t>::max();
    };

    explicit RecurrenceBudget(Limits limits, RecurrenceBudget* whole = nullptr);

    // Counts `instances` walked; false once this budget or the one it lies in is spent, or
    // would be by them.
    bool take(std::int64_t instances = 1);
    // Whether this budget or the one it lies in is spent; looks at the clock too.
    bool spent();
    // Counts `parts` of a calendar's text read; false once this budget's parts or those of the
    // one it lies in are spent, or would be by them. Parts are counted apart from the walk: a
    // reading whose series spent its steps still reads its other calendars' single events.
    bool takeParts(std::int64_t parts);
    // Whether this budget's own parts ran out, not only those of the one it lies in.
    bool partsSpentItself() const { return m_partsSpent; }

    // The calling thread's processor time so far.
    static std::chrono::nanoseconds threadTime();

private:
    bool ownSpent(std::chrono::nanoseconds now);
    // The thread's time, read afresh every `clockEvery` looks: reading it is a system call, and
    // a walk takes millions of instances.
    std::chrono::nanoseconds now();

    static constexpr int clockEvery = 256;

    std::int64_t m_left;
    std::int64_t m_partsLeft;
    std::chrono::nanoseconds m_deadline;
    RecurrenceBudget* m_whole;
    bool m_spent = false;
    bool m_partsSpent = false;
    int m_untilLook = 0;
    std::chrono::nanoseconds m_lastLook{};
};

} // namespace tavrin
