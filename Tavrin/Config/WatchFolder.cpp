/*
 * Creates, stores and hashes watch folders. One field table drives both JSON directions, so key
 * names cannot drift apart.
 */
#include "Tavrin/Config/WatchFolder.h"

#include "common/JsonFields.h"
#include "common/Uuid.h"

#include <QHashFunctions>

namespace tavrin {

WatchFolder WatchFolder::create(const QString& path)
{
    return {QUuid::createUuid(), path, true, std::nullopt, std::nullopt};
}

namespace {

constexpr auto watchFolderFields = json::fields<WatchFolder>(
    json::field(u"id", &WatchFolder::id), json::field(u"path", &WatchFolder::path),
    json::field(u"enabled", &WatchFolder::enabled),
    json::field(u"lastScanned", &WatchFolder::lastScanned, json::codec::referenceDate),
    json::field(u"advisorOff", &WatchFolder::advisorOff));

} // namespace

WatchFolder WatchFolder::fromJson(const QJsonValue& value)
{
    return watchFolderFields.read(value);
}

QJsonObject WatchFolder::toJson() const
{
    return watchFolderFields.write(*this);
}

// Covers the members that operator== compares, so equal folders hash alike.
size_t qHash(const WatchFolder& folder, size_t seed)
{
    // Since -1 is also a real time, one millisecond before 1970, has_value() is hashed as well.
    const qint64 scanned = folder.lastScanned ? folder.lastScanned->toMSecsSinceEpoch() : -1;
    // Absent gives -1, false 0 and true 1.
    const int advisor = folder.advisorOff ? int(*folder.advisorOff) : -1;
    return qHashMulti(seed, folder.id, folder.path, folder.enabled, folder.lastScanned.has_value(), scanned, advisor);
}

} // namespace tavrin
