/*
 * Turns one piece of advice into JSON and back under the same eleven keys, so a key renamed on one
 * side must be renamed on the other. The weight travels as its number, and reading checks that
 * number before it becomes an enum value.
 */
#include "portfolio-library/Cloudflare/CloudflareAdvice.h"

#include "common/Json.h"

namespace tavrin::Cloudflare {

namespace {

Advice::Weight weightFrom(qint64 value)
{
    // Checked before the cast, which would accept other numbers too: 3 would become a Weight that
    // matches no enumerator.
    if (value < 0 || value > 2)
        throw json::DecodeError(QStringLiteral("weight: %1 is no weight").arg(value));
    return Advice::Weight(value);
}

} // namespace

Advice Advice::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    // Filled by position: the order must follow the member declarations, since two swapped texts
    // would still compile.
    return {r.required<QString>(QStringLiteral("id")),         r.required<QString>(QStringLiteral("zoneId")),
            r.required<QString>(QStringLiteral("zoneName")),   weightFrom(r.required<qint64>(QStringLiteral("weight"))),
            r.required<QString>(QStringLiteral("title")),      r.required<QString>(QStringLiteral("what")),
            r.required<QString>(QStringLiteral("why")),        r.required<QString>(QStringLiteral("risk")),
            r.required<QString>(QStringLiteral("undo")),       r.optional<QString>(QStringLiteral("action")),
            r.optional<QString>(QStringLiteral("actionLabel"))};
}

QJsonObject Advice::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), id)
        .set(QStringLiteral("zoneId"), zoneId)
        .set(QStringLiteral("zoneName"), zoneName)
        .set(QStringLiteral("weight"), qint64(weight))
        .set(QStringLiteral("title"), title)
        .set(QStringLiteral("what"), what)
        .set(QStringLiteral("why"), why)
        .set(QStringLiteral("risk"), risk)
        .set(QStringLiteral("undo"), undo)
        .set(QStringLiteral("action"), action)
        .set(QStringLiteral("actionLabel"), actionLabel)
        .object();
}

} // namespace tavrin::Cloudflare
