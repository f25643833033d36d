/*
 * Builds a session from JSON through an ObjectReader, with two required texts and three optional
 * ones.
 */
#include "QuillonKit/TesterSession.h"

#include "common/Json.h"

namespace tavrin::quillon {

TesterSession TesterSession::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // The braces fill the struct in declaration order, so reordering its fields means reordering
    // these reads.
    return {reader.required<QString>(QStringLiteral("id")), reader.required<QString>(QStringLiteral("project_id")),
            reader.optional<QString>(QStringLiteral("tester_id")),
            reader.optional<QString>(QStringLiteral("started_at")),
            reader.optional<QString>(QStringLiteral("ended_at"))};
}

} // namespace tavrin::quillon
