#pragma once

// Thrown by a blocking call whose std::stop_token was triggered before or while it ran, or when
// the application quits (common/QuitStop.h).

#include "common/QuitStop.h"

#include <stdexcept>
#include <stop_token>

namespace tavrin {

class Cancelled : public std::runtime_error {
public:
    Cancelled() : std::runtime_error("The operation was cancelled.") {}
};

// For a blocking call about to start work that cannot be stopped half-way.
inline void throwIfCancelled(const std::stop_token& stop)
{
    if (stop.stop_requested() || quitStop::requested())
        throw Cancelled();
}

} // namespace tavrin
