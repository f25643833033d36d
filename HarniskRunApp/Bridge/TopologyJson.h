#pragma once

// The member rules the topology records share: text maps are required objects of strings, and a
// record list is a required array whose elements decode one by one (one bad element fails all).

#include "common/Json.h"
#include "common/JsonMaps.h"

#include <QMap>
#include <QString>

namespace tavrin::topologyJson {

inline QMap<QString, QString> requiredMap(const json::ObjectReader& reader, const QString& key)
{
    return json::decodeMap<QString>(reader.required<QJsonValue>(key), key);
}

inline QJsonObject map(const QMap<QString, QString>& values)
{
    return json::encodeMap(values);
}

} // namespace tavrin::topologyJson
