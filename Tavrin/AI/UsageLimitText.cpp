/*
 * Recognises a used-up limit by searching the message for fixed phrases; one hit anywhere is
 * enough, and an empty message has none.
 */
#include "Tavrin/AI/UsageLimitText.h"

namespace tavrin::UsageLimitText {

bool namesUsedUpLimit(const QString& message)
{
    // Keep these in lower case: the message is lowered before the comparison, so a capital here
    // would never match.
    static const char* const phrases[] = {
        "you've hit your weekly limit",
        "you've hit your 5-hour limit",
        "usage limit reached",
        "usage limit has been reached",
        "you've hit your limit",
        "you have reached your usage limit",
        "you have hit your usage limit",
        "your usage limit has been reached",
        "you've reached your usage limit",
        "you have reached your limit",
        "out of usage",
        "hit your usage limit",
    };
    const QString lower = message.toLower();
    for (const char* phrase : phrases)
        if (lower.contains(QLatin1String(phrase)))
            return true;
    return false;
}

} // namespace tavrin::UsageLimitText
