#pragma once

// How one member's value reads from and writes to JSON, for the field tables of JsonFields.h.
// A codec is a small value with `Value`, `Value read(const QJsonValue&, const QString& path)`
// (throwing json::DecodeError) and `QJsonValue write(const Value&)`; features add their own
// for forms only they store.

#include "common/Dates.h"
#include "common/Json.h"
#include "common/Uuid.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMap>
#include <QStringList>
#include <QUuid>

#include <concepts>
#include <vector>

namespace tavrin::json {

template <typename C>
concept Codec = requires(const C& codec, const QJsonValue& json, const QString& path, const typename C::Value& value)
{
    {
        codec.read(json, path)
        } -> std::same_as<typename C::Value>;
    {
        codec.write(value)
        } -> std::convertible_to<QJsonValue>;
};

namespace codec {

// The strict rules of json::decode and json::encode: texts, booleans, numbers, enumerations
// through their EnumText table, nested records, vectors of any of these.
template <typename T>
struct Strict {
    using Value = T;
    T read(const QJsonValue& json, const QString& path) const { return decode<T>(json, path); }
    QJsonValue write(const T& value) const { return encode(value); }
};

// A QStringList as an array of texts.
struct TextList {
    using Value = QStringList;
    QStringList read(const QJsonValue& json, const QString& path) const
    {
        QStringList texts;
        for (QString& text : decode<std::vector<QString>>(json, path))
            texts << std::move(text);
        return texts;
    }
    QJsonValue write(const QStringList& value) const { return QJsonArray::fromStringList(value); }
};

// The 36-character text, written in upper case, read in either case.
struct UuidText {
    using Value = QUuid;
    QUuid read(const QJsonValue& json, const QString& path) const
    {
        const QString text = decode<QString>(json, path);
        if (auto id = uuids::fromText(text))
            return *id;
        throw DecodeError(QStringLiteral("%1: not a UUID: \"%2\"").arg(path, text));
    }
    QJsonValue write(const QUuid& value) const { return uuids::toText(value); }
};

// The date forms of the stored files (common/Dates.h).
enum class DateForm {
    // "2025-03-01T14:05:09Z" written; any ISO 8601 form read, fractions and offsets included.
    iso8601,
    // Written as iso8601; read only with whole seconds and "Z" or "±hh:mm", the form other
    // programs reading the same file accept.
    internetDateTime,
    // Seconds since 2001-01-01T00:00:00Z, with fraction.
    referenceSeconds,
};

struct Date {
    using Value = QDateTime;
    DateForm form = DateForm::iso8601;

    QDateTime read(const QJsonValue& json, const QString& path) const
    {
        if (form == DateForm::referenceSeconds)
            return dates::fromReferenceSeconds(decode<double>(json, path));
        const QString text = decode<QString>(json, path);
        if (form == DateForm::internetDateTime) {
            if (auto date = dates::parseInternetDateTime(text))
                return *date;
            throw DecodeError(path + QStringLiteral(": not an internet date-time: ") + text);
        }
        if (auto date = dates::parseIso8601(text))
            return *date;
        throw DecodeError(QStringLiteral("%1: not an ISO 8601 date: \"%2\"").arg(path, text));
    }
    QJsonValue write(const QDateTime& value) const
    {
        if (form == DateForm::referenceSeconds)
            return dates::toReferenceSeconds(value);
        return dates::toIso8601(value);
    }
};

inline constexpr Date isoDate{DateForm::iso8601};
inline constexpr Date internetDate{DateForm::internetDateTime};
inline constexpr Date referenceDate{DateForm::referenceSeconds};
inline constexpr UuidText uuid{};
inline constexpr TextList textList{};

// A vector of values of one codec.
template <Codec C>
struct ListOf {
    using Value = std::vector<typename C::Value>;
    C element{};

    Value read(const QJsonValue& json, const QString& path) const
    {
        const QJsonArray array = decode<QJsonArray>(json, path);
        Value out;
        out.reserve(size_t(array.size()));
        for (qsizetype i = 0; i < array.size(); ++i)
            out.push_back(element.read(array.at(i), QStringLiteral("%1[%2]").arg(path).arg(i)));
        return out;
    }
    QJsonValue write(const Value& value) const
    {
        QJsonArray array;
        for (const auto& item : value)
            array.append(element.write(item));
        return array;
    }
};

// An object used as a map from texts to values of one codec; one bad value fails the map.
template <Codec C>
struct MapOf {
    using Value = QMap<QString, typename C::Value>;
    C element{};

    Value read(const QJsonValue& json, const QString& path) const
    {
        const QJsonObject object = decode<QJsonObject>(json, path);
        Value out;
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), element.read(it.value(), path + QLatin1Char('.') + it.key()));
        return out;
    }
    QJsonValue write(const Value& value) const
    {
        QJsonObject object;
        for (auto it = value.begin(); it != value.end(); ++it)
            object.insert(it.key(), element.write(it.value()));
        return object;
    }
};

template <Codec C>
constexpr ListOf<C> listOf(C element)
{
    return {element};
}

template <Codec C>
constexpr MapOf<C> mapOf(C element)
{
    return {element};
}

// The codec a member of type T gets when its field names none. Dates have none: their form
// must be named.
template <typename T>
struct DefaultCodec {
    static_assert(!std::is_same_v<T, QDateTime>, "a date member needs a date codec");
    using Type = Strict<T>;
};
template <>
struct DefaultCodec<QStringList> {
    using Type = TextList;
};
template <>
struct DefaultCodec<QUuid> {
    using Type = UuidText;
};
template <typename V>
struct DefaultCodec<QMap<QString, V>> {
    using Type = MapOf<typename DefaultCodec<V>::Type>;
};

} // namespace codec
} // namespace tavrin::json
