/*
 * Reuses the stored id while its record is young enough, and otherwise makes, saves and returns a
 * new one.
 */
#include "QuillonKit/Storage/DeviceId.h"

#include "QuillonKit/Storage/PersistedDeviceId.h"
#include "common/Dates.h"

#include <QUuid>

namespace tavrin::quillon::deviceid {

namespace {

std::optional<PersistedDeviceId> stored(QVNStorage& storage)
{
    try {
        return storage.getJSON<PersistedDeviceId>(QStringLiteral("device_id"));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

QString resolve(QVNStorage& storage, const QDateTime& now)
{
    if (const std::optional<PersistedDeviceId> record = stored(storage)) {
        const std::optional<QDateTime> created = dates::parseIso8601(record->createdAt);
        // An age of exactly 2,592,000 seconds already rotates the id. A creation time later than
        // now gives a negative age and keeps it, while an unparsable one leads to a new id.
        if (created && created->secsTo(now) < rotationSeconds)
            return record->id;
    }
    const PersistedDeviceId fresh{QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(), dates::toIso8601(now)};
    try {
        storage.setJSON(fresh, QStringLiteral("device_id"));
    } catch (const std::exception&) {
    }
    return fresh.id;
}

} // namespace tavrin::quillon::deviceid
