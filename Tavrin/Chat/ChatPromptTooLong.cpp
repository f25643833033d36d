/*
 * Puts both numbers into what(), so 9000 against 8000 reads "(9000 characters, at most 8000)".
 */
#include "Tavrin/Chat/ChatPromptTooLong.h"

#include <string>

namespace tavrin {

ChatPromptTooLong::ChatPromptTooLong(long long characters, long long budget)
    : std::runtime_error("the message is too long for this AI provider (" + std::to_string(characters)
                         + " characters, at most " + std::to_string(budget) + ")")
{
}

} // namespace tavrin
