/*
 * Turns the model's JSON into typed values: the outer reader takes the list under "treffer", and
 * an entry's name and reason are both read as required, with no fallback here.
 */
#include "Tavrin/Projects/AISearchAnswer.h"

#include "common/Json.h"

namespace tavrin {

AISearchAnswer::Match AISearchAnswer::Match::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    Match match;
    match.name = r.required<QString>(QStringLiteral("name"));
    match.warum = r.required<QString>(QStringLiteral("warum"));
    return match;
}

AISearchAnswer AISearchAnswer::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    AISearchAnswer answer;
    answer.treffer = r.required<std::vector<Match>>(QStringLiteral("treffer"));
    return answer;
}

} // namespace tavrin
