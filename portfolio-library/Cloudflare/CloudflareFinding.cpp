/*
 * Gives a finding its id and its JSON form, which leaves the id out because it follows from kind
 * and subject.
 */
#include "portfolio-library/Cloudflare/CloudflareFinding.h"

#include "common/Json.h"

namespace tavrin::Cloudflare {

QString Finding::id() const
{
    // A quiet zone with the id abc gives "quiet:abc", so a serverErrors finding for the same zone
    // does not clash with it.
    return enumToString(kind) + QLatin1Char(':') + subject;
}

Finding Finding::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    // Four of the five fields are strings, so a wrong order here would still compile.
    return {r.required<Kind>(QStringLiteral("kind")), r.required<QString>(QStringLiteral("subject")),
            r.required<QString>(QStringLiteral("name")), r.required<QString>(QStringLiteral("title")),
            r.required<QString>(QStringLiteral("why"))};
}

QJsonObject Finding::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("kind"), kind)
        .set(QStringLiteral("subject"), subject)
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("title"), title)
        .set(QStringLiteral("why"), why)
        .object();
}

} // namespace tavrin::Cloudflare
