#pragma once

// A message that does not fit into the prompt of a provider without memory, even with the
// system turn shortened to nothing: the user is told instead of the message being dropped.

#include <stdexcept>

namespace tavrin {

class ChatPromptTooLong final : public std::runtime_error {
public:
    ChatPromptTooLong(long long characters, long long budget);
};

} // namespace tavrin
