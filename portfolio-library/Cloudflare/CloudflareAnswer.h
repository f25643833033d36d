#pragma once

// Reading Cloudflare's answers: a member of the wrong JSON type counts as missing, but for the
// "result" of a listing, whose wrong type would pass for an empty list.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <optional>
#include <vector>

namespace tavrin::Cloudflare::answer {

inline QJsonObject object(const QJsonValue& value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

// The objects of an array; other elements are left out.
inline std::vector<QJsonObject> objects(const QJsonValue& value)
{
    std::vector<QJsonObject> list;
    for (const QJsonValue& element : value.toArray())
        if (element.isObject())
            list.push_back(element.toObject());
    return list;
}

inline std::optional<QString> text(const QJsonValue& value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

inline std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return qint64(number);
}

inline std::optional<bool> boolean(const QJsonValue& value)
{
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

// The objects of the answer's "result" list. Throws FetchError, naming `what` ("zone list"),
// when "result" is not a list.
std::vector<QJsonObject> listed(const QJsonObject& reply, const QString& what);

} // namespace tavrin::Cloudflare::answer
