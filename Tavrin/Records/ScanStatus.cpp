#include "Tavrin/Records/ScanStatus.h"

#include "common/Json.h"

namespace tavrin {

ScanStatus ScanStatus::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    ScanStatus record;
    record.git = r.optional<ScanStamp>(QStringLiteral("git"));
    record.fast = r.optional<ScanStamp>(QStringLiteral("fast"));
    record.deep = r.optional<ScanStamp>(QStringLiteral("deep"));
    record.capability = r.optional<ScanStamp>(QStringLiteral("capability"));
    record.demand = r.optional<ScanStamp>(QStringLiteral("demand"));
    return record;
}

QJsonObject ScanStatus::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("git"), git)
        .set(QStringLiteral("fast"), fast)
        .set(QStringLiteral("deep"), deep)
        .set(QStringLiteral("capability"), capability)
        .set(QStringLiteral("demand"), demand)
        .object();
}

} // namespace tavrin
