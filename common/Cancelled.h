#pragma once

// Thrown by a blocking call whose std::stop_token was triggered before or while it ran.

#include <stdexcept>

namespace tavrin {

class Cancelled : public std::runtime_error {
public:
    Cancelled() : std::runtime_error("The operation was cancelled.") {}
};

} // namespace tavrin
