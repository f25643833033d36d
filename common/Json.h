#pragma once

// Decoding and encoding of JSON records with the rules every stored file follows:
// a wrong JSON type fails, null counts as absent, an unknown enumeration text fails.
// Records declare `static T fromJson(const QJsonValue&)` (throwing json::DecodeError)
// and `QJsonObject toJson() const`; ObjectReader and ObjectWriter do the member work.

#include "common/EnumText.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace tavrin::json {

class DecodeError final : public std::runtime_error {
public:
    explicit DecodeError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

template <typename T>
concept Record = requires(const QJsonValue& v)
{
    {
        T::fromJson(v)
        } -> std::same_as<T>;
};

template <typename T>
concept Encodable = requires(const T& t)
{
    t.toJson();
};

template <typename T>
struct IsVector : std::false_type {
};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

QString typeName(const QJsonValue& value);

// Strict decoding of one JSON value to T.
template <typename T>
T decode(const QJsonValue& value, const QString& path)
{
    auto fail = [&](const char* expected) -> DecodeError {
        return DecodeError(
            QStringLiteral("%1: expected %2, found %3")
                .arg(path.isEmpty() ? QStringLiteral("value") : path, QString::fromLatin1(expected), typeName(value)));
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.isBool())
            throw fail("a boolean");
        return value.toBool();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.isDouble())
            throw fail("an integer");
        const double d = value.toDouble();
        // The type's maximum rounds up to a power of two as a double, just past the range:
        // the bound above is that power, and it is out.
        const double pastMax = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (std::trunc(d) != d || d < double(std::numeric_limits<T>::min()) || d >= pastMax)
            throw fail("an integer");
        return static_cast<T>(value.toInteger());
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.isDouble())
            throw fail("a number");
        return static_cast<T>(value.toDouble());
    } else if constexpr (std::is_same_v<T, QString>) {
        if (!value.isString())
            throw fail("a string");
        return value.toString();
    } else if constexpr (std::is_same_v<T, QJsonObject>) {
        if (!value.isObject())
            throw fail("an object");
        return value.toObject();
    } else if constexpr (std::is_same_v<T, QJsonArray>) {
        if (!value.isArray())
            throw fail("an array");
        return value.toArray();
    } else if constexpr (std::is_same_v<T, QJsonValue>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        if (!value.isString())
            throw fail("a string");
        if (auto parsed = enumFromString<T>(value.toString()))
            return *parsed;
        throw DecodeError(QStringLiteral("%1: unknown value \"%2\"").arg(path, value.toString()));
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        if (!value.isArray())
            throw fail("an array");
        const QJsonArray array = value.toArray();
        T out;
        out.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i)
            out.push_back(decode<E>(array.at(i), QStringLiteral("%1[%2]").arg(path).arg(i)));
        return out;
    } else {
        static_assert(Record<T>, "json::decode: T needs static T fromJson(const QJsonValue&)");
        try {
            return T::fromJson(value);
        } catch (const DecodeError& error) {
            const QString inner = QString::fromUtf8(error.what());
            throw DecodeError(path.isEmpty() ? inner : path + QStringLiteral(".") + inner);
        }
    }
}

// Encoding of one value to JSON.
template <typename T>
QJsonValue encode(const T& value)
{
    if constexpr (
        std::is_same_v<
            T,
            bool> || std::is_same_v<T, QString> || std::is_same_v<T, QJsonObject> || std::is_same_v<T, QJsonArray> || std::is_same_v<T, QJsonValue>) {
        return QJsonValue(value);
    } else if constexpr (std::is_integral_v<T>) {
        return QJsonValue(static_cast<qint64>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return QJsonValue(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return QJsonValue(enumToString(value));
    } else if constexpr (IsVector<T>::value) {
        QJsonArray array;
        for (const auto& element : value)
            array.append(encode(element));
        return array;
    } else {
        static_assert(Encodable<T>, "json::encode: T needs toJson()");
        return QJsonValue(value.toJson());
    }
}

// Called with the member key and the error's description when a lenient member is dropped.
using DropHandler = std::function<void(const QString& key, const QString& error)>;

// Member access on one JSON object. Throws DecodeError when the value is not an object.
class ObjectReader {
public:
    explicit ObjectReader(const QJsonValue& value, const QString& path = {});

    const QJsonObject& object() const { return m_object; }
    // True when the member exists and is not null.
    bool has(const QString& key) const;

    // A required member: missing or null fails, a wrong type fails.
    template <typename T>
    T required(const QString& key) const
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined())
            throw DecodeError(QStringLiteral("%1: key not found").arg(memberPath(key)));
        if (value.isNull())
            throw DecodeError(QStringLiteral("%1: null where a value is required").arg(memberPath(key)));
        return decode<T>(value, memberPath(key));
    }

    // An optional member: missing or null is absent, a wrong type fails.
    template <typename T>
    std::optional<T> optional(const QString& key) const
    {
        const QJsonValue value = m_object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return decode<T>(value, memberPath(key));
    }

    // An optional member whose failure drops it: absent, and onDrop hears why.
    template <typename T>
    std::optional<T> lenient(const QString& key, const DropHandler& onDrop) const
    {
        try {
            return optional<T>(key);
        } catch (const DecodeError& error) {
            if (onDrop)
                onDrop(key, QString::fromUtf8(error.what()));
            return std::nullopt;
        }
    }

    // An optional member whose failure drops it without a word.
    template <typename T>
    std::optional<T> tolerant(const QString& key) const
    {
        return lenient<T>(key, {});
    }

    // Dates stored as ISO 8601 texts ("2025-03-01T14:05:09Z", fractional seconds accepted).
    QDateTime requiredIsoDate(const QString& key) const;
    std::optional<QDateTime> optionalIsoDate(const QString& key) const;
    // Dates stored as numbers of seconds since 2001-01-01T00:00:00Z.
    QDateTime requiredReferenceDate(const QString& key) const;
    std::optional<QDateTime> optionalReferenceDate(const QString& key) const;

    // The members whose names are not among `known`, for writing them back unchanged.
    QJsonObject membersExcept(const QStringList& known) const;

private:
    QString memberPath(const QString& key) const;

    QJsonObject m_object;
    QString m_path;
};

// Builds one JSON object; optional values are left out when absent, never written as null.
class ObjectWriter {
public:
    ObjectWriter() = default;
    // Starts from members to keep (unknown members read earlier).
    explicit ObjectWriter(QJsonObject base) : m_object(std::move(base)) {}

    template <typename T>
    ObjectWriter& set(const QString& key, const T& value)
    {
        m_object.insert(key, encode(value));
        return *this;
    }

    template <typename T>
    ObjectWriter& set(const QString& key, const std::optional<T>& value)
    {
        if (value)
            m_object.insert(key, encode(*value));
        else
            m_object.remove(key);
        return *this;
    }

    ObjectWriter& setIsoDate(const QString& key, const QDateTime& value);
    ObjectWriter& setIsoDate(const QString& key, const std::optional<QDateTime>& value);
    ObjectWriter& setReferenceDate(const QString& key, const QDateTime& value);
    ObjectWriter& setReferenceDate(const QString& key, const std::optional<QDateTime>& value);

    QJsonObject object() const { return m_object; }

private:
    QJsonObject m_object;
};

// Both skip a leading UTF-8 byte-order mark.
// Parses a whole document that must hold one object; throws DecodeError otherwise.
QJsonObject parseObject(const QByteArray& bytes);
// Parses any JSON document (object, array or scalar); throws DecodeError when it is not JSON.
QJsonValue parseValue(const QByteArray& bytes);

// The parts (members, elements and containers) of a JSON text, counted without parsing it and no
// further than `limit` + 1: each comma, colon or opening bracket outside a string starts one, so a
// parsed document holds at most one value more. What a parser's memory grows with, besides the bytes.
qsizetype partCount(QByteArrayView bytes, qsizetype limit);
// Throws DecodeError when `bytes` holds more than `maxParts` parts: for a text another party
// writes, checked before a parser is handed it.
void requireParts(QByteArrayView bytes, qsizetype maxParts);

// Pretty output with sorted keys (QJsonObject keeps its keys sorted) and two-space indentation.
QByteArray prettySorted(const QJsonValue& value);
// Compact output.
QByteArray compact(const QJsonValue& value);

} // namespace tavrin::json
