#pragma once

// Pacing for the views' models under test: a clock that only the pauses move, each pause moving
// it by its own length and ending at once, every pause written down with the clock it began at.

#include "QuillonKit/Overlay/ViewPacing.h"

#include <memory>
#include <vector>

namespace tavrin::quillon::kittest {

struct SteppedClock {
    qint64 now = 0;
    std::vector<qint64> pauses;
};

inline QCoro::Task<> steppedPause(std::shared_ptr<SteppedClock> clock, std::chrono::milliseconds length)
{
    clock->pauses.push_back(length.count());
    clock->now += length.count();
    co_return;
}

inline ViewPacing steppedPacing(const std::shared_ptr<SteppedClock>& clock)
{
    ViewPacing pacing;
    pacing.now = [clock] { return clock->now; };
    pacing.pause = [clock](std::chrono::milliseconds length) { return steppedPause(clock, length); };
    return pacing;
}

} // namespace tavrin::quillon::kittest
