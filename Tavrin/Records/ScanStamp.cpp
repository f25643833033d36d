#include "Tavrin/Records/ScanStamp.h"

#include "common/Json.h"

namespace tavrin {

ScanStamp ScanStamp::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    ScanStamp record;
    record.at = r.required<QString>(QStringLiteral("at"));
    record.head = r.optional<QString>(QStringLiteral("head"));
    record.mtime = r.optional<double>(QStringLiteral("mtime"));
    return record;
}

QJsonObject ScanStamp::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("at"), at)
        .set(QStringLiteral("head"), head)
        .set(QStringLiteral("mtime"), mtime)
        .object();
}

} // namespace tavrin
