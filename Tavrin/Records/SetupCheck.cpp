#include "Tavrin/Records/SetupCheck.h"

#include "common/Json.h"

namespace tavrin {

SetupCheck SetupCheck::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    SetupCheck record;
    record.status = r.required<QString>(QStringLiteral("status"));
    record.summary = r.required<QString>(QStringLiteral("summary"));
    record.firstBlocker = r.optional<QString>(QStringLiteral("first_blocker"));
    record.fixSuggestion = r.optional<QString>(QStringLiteral("fix_suggestion"));
    return record;
}

QJsonObject SetupCheck::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("status"), status)
        .set(QStringLiteral("summary"), summary)
        .set(QStringLiteral("first_blocker"), firstBlocker)
        .set(QStringLiteral("fix_suggestion"), fixSuggestion)
        .object();
}

} // namespace tavrin
