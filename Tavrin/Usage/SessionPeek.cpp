/*
 * Answers two questions about a finished peek: which reply came after a moment, and whether two
 * peeks show the same content.
 */
#include "Tavrin/Usage/SessionPeek.h"

#include <algorithm>

namespace tavrin {

std::optional<SessionPeek::Answer> SessionPeek::reply(const QDateTime& moment) const
{
    // Relies on the oldest-first order: the first hit is the earliest later answer.
    const auto found = std::find_if(answers.cbegin(), answers.cend(),
                                    [&moment](const Answer& answer) { return answer.at > moment; });
    if (found == answers.cend())
        return std::nullopt;
    return *found;
}

bool SessionPeek::operator==(const SessionPeek& other) const
{
    // lastAnswerAt does count, so a newest answer with equal text but another time makes peeks
    // differ.
    return lastPrompt == other.lastPrompt && lastAnswer == other.lastAnswer && lastAnswerAt == other.lastAnswerAt
        && pending == other.pending && recentTools == other.recentTools
        && std::equal(answers.cbegin(), answers.cend(), other.answers.cbegin(), other.answers.cend(),
                      [](const Answer& a, const Answer& b) { return a.text == b.text; });
}

} // namespace tavrin
