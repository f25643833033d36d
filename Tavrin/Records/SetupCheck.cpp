/*
 * Reads and writes the setup result through one table of key and member pairs, so both directions
 * agree on the key names.
 */
#include "Tavrin/Records/SetupCheck.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// Binds each snake_case key to its camelCase member; fromJson and toJson handle just the pairs
// listed here.
constexpr auto setupCheckFields = json::fields<SetupCheck>(json::field(u"status", &SetupCheck::status),
                                                           json::field(u"summary", &SetupCheck::summary),
                                                           json::field(u"first_blocker", &SetupCheck::firstBlocker),
                                                           json::field(u"fix_suggestion", &SetupCheck::fixSuggestion));

} // namespace

SetupCheck SetupCheck::fromJson(const QJsonValue& value)
{
    return setupCheckFields.read(value);
}

QJsonObject SetupCheck::toJson() const
{
    return setupCheckFields.write(*this);
}

} // namespace tavrin
