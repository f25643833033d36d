#include "Tavrin/Config/WatchFolder.h"

#include "common/Json.h"
#include "common/Uuid.h"

#include <QHashFunctions>

namespace tavrin {

WatchFolder WatchFolder::create(const QString& path)
{
    return {QUuid::createUuid(), path, true, std::nullopt, std::nullopt};
}

WatchFolder WatchFolder::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    WatchFolder folder;
    folder.id = uuids::required(r, QStringLiteral("id"));
    folder.path = r.required<QString>(QStringLiteral("path"));
    folder.enabled = r.required<bool>(QStringLiteral("enabled"));
    folder.lastScanned = r.optionalReferenceDate(QStringLiteral("lastScanned"));
    folder.advisorOff = r.optional<bool>(QStringLiteral("advisorOff"));
    return folder;
}

QJsonObject WatchFolder::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), uuids::toText(id))
        .set(QStringLiteral("path"), path)
        .set(QStringLiteral("enabled"), enabled)
        .setReferenceDate(QStringLiteral("lastScanned"), lastScanned)
        .set(QStringLiteral("advisorOff"), advisorOff)
        .object();
}

size_t qHash(const WatchFolder& folder, size_t seed)
{
    const qint64 scanned = folder.lastScanned ? folder.lastScanned->toMSecsSinceEpoch() : -1;
    const int advisor = folder.advisorOff ? int(*folder.advisorOff) : -1;
    return qHashMulti(seed, folder.id, folder.path, folder.enabled, folder.lastScanned.has_value(), scanned, advisor);
}

} // namespace tavrin
