#pragma once

// JSON objects used as maps from text keys to values of one type (paths to counts,
// paths to dates), decoded strictly: one value of the wrong type fails the whole map.

#include "common/Dates.h"
#include "common/Json.h"

#include <QDateTime>
#include <QMap>

namespace tavrin::json {

template <typename T>
QMap<QString, T> decodeMap(const QJsonValue& value, const QString& path)
{
    const QJsonObject object = decode<QJsonObject>(value, path);
    QMap<QString, T> out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(it.key(), decode<T>(it.value(), path + QLatin1Char('.') + it.key()));
    return out;
}

template <typename T>
QJsonObject encodeMap(const QMap<QString, T>& map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), encode(it.value()));
    return object;
}

// Dates as seconds since 2001-01-01T00:00:00Z.
inline QMap<QString, QDateTime> decodeReferenceDateMap(const QJsonValue& value, const QString& path)
{
    QMap<QString, QDateTime> out;
    const auto seconds = decodeMap<double>(value, path);
    for (auto it = seconds.begin(); it != seconds.end(); ++it)
        out.insert(it.key(), dates::fromReferenceSeconds(it.value()));
    return out;
}

inline QJsonObject encodeReferenceDateMap(const QMap<QString, QDateTime>& map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), dates::toReferenceSeconds(it.value()));
    return object;
}

} // namespace tavrin::json
