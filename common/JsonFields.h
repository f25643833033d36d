#pragma once

// Value records declare their stored members once, as a table of fields (the JSON key, the
// member, its codec), and read, write and compare through that table:
//
//   constexpr auto goalFields = json::fields<Goal>(
//       json::field(u"id", &Goal::id),
//       json::field(u"text", &Goal::text),
//       json::field(u"reachedAt", &Goal::reachedAt, json::codec::internetDate));
//
//   Goal Goal::fromJson(const QJsonValue& value) { return goalFields.read(value); }
//   QJsonObject Goal::toJson() const { return goalFields.write(*this); }
//
// Reading follows Json.h: a member that is not a std::optional is required (missing or null
// fails), a std::optional one is absent when missing or null, and a value of the wrong form
// fails the record. `orDefault()` lets a missing member keep what a fresh record holds,
// `tolerant()` also a value that does not decode. Writing leaves absent optionals out (and,
// with `omittedWhenEmpty()`, empty values); QJsonObject sorts the keys, so the order of the
// fields does not change the bytes written. `json::others(&R::member)` keeps the members the
// table does not name and writes them back unchanged.

#include "common/JsonCodecs.h"

#include <QJsonObject>
#include <QStringView>

#include <optional>
#include <tuple>
#include <type_traits>

namespace tavrin::json {

template <typename T>
struct Unwrapped {
    using Type = T;
    static constexpr bool optional = false;
};
template <typename T>
struct Unwrapped<std::optional<T>> {
    using Type = T;
    static constexpr bool optional = true;
};

enum class Presence {
    required, // missing or null fails the record
    optional, // missing or null leaves the member as a fresh record holds it
    tolerant, // missing, null or a value that does not decode leaves it so
};

template <typename Record, typename Member, Codec C>
struct Field {
    using Owner = Record;

    QStringView key;
    Member Record::*member;
    C codec;
    Presence presence = Presence::required;
    bool omitEmpty = false;

    constexpr Field orDefault() const { return with(Presence::optional, omitEmpty); }
    constexpr Field tolerant() const { return with(Presence::tolerant, omitEmpty); }
    constexpr Field omittedWhenEmpty() const { return with(presence, true); }

    bool names(const QString& name) const { return key == name; }

    void read(const QJsonObject& object, Record& record) const
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull()) {
            if (presence != Presence::required)
                return;
            throw DecodeError(value.isUndefined()
                                  ? key.toString() + QStringLiteral(": key not found")
                                  : key.toString() + QStringLiteral(": null where a value is required"));
        }
        try {
            record.*member = codec.read(value, key.toString());
        } catch (const DecodeError&) {
            if (presence != Presence::tolerant)
                throw;
        }
    }

    void write(const Record& record, QJsonObject& object) const
    {
        const Member& value = record.*member;
        if constexpr (Unwrapped<Member>::optional) {
            if (value && !(omitEmpty && isEmpty(*value)))
                object.insert(key, codec.write(*value));
        } else if (!(omitEmpty && isEmpty(value))) {
            object.insert(key, codec.write(value));
        }
    }

    bool equal(const Record& left, const Record& right) const { return left.*member == right.*member; }

private:
    constexpr Field with(Presence newPresence, bool newOmitEmpty) const
    {
        return {key, member, codec, newPresence, newOmitEmpty};
    }

    template <typename V>
    static bool isEmpty(const V& value)
    {
        if constexpr (requires { value.isEmpty(); })
            return value.isEmpty();
        else if constexpr (requires { value.empty(); })
            return value.empty();
        else
            return false;
    }
};

// The members a table does not name, kept as read.
template <typename Record>
struct Others {
    using Owner = Record;
    QJsonObject Record::*member;

    bool equal(const Record& left, const Record& right) const { return left.*member == right.*member; }
};

template <typename Record, typename Member, Codec C>
constexpr auto field(QStringView key, Member Record::*member, C codec)
{
    static_assert(std::is_same_v<typename Unwrapped<Member>::Type, typename C::Value>,
                  "json::field: the codec reads another type than the member holds");
    return Field<Record, Member, C>{key, member, codec,
                                    Unwrapped<Member>::optional ? Presence::optional : Presence::required};
}

template <typename Record, typename Member>
constexpr auto field(QStringView key, Member Record::*member)
{
    return field(key, member, typename codec::DefaultCodec<typename Unwrapped<Member>::Type>::Type{});
}

template <typename Record>
constexpr Others<Record> others(QJsonObject Record::*member)
{
    return {member};
}

template <typename T>
struct IsOthers : std::false_type {
};
template <typename Record>
struct IsOthers<Others<Record>> : std::true_type {
};

template <typename Record, typename... Fields>
class FieldTable final {
public:
    constexpr explicit FieldTable(Fields... fields) : m_fields(fields...)
    {
        static_assert((std::is_base_of_v<typename Fields::Owner, Record> && ...),
                      "json::fields: every field must belong to the record or a base of it");
    }

    // Throws DecodeError, its text naming the member, when the record does not decode.
    Record read(const QJsonValue& value) const
    {
        const QJsonObject object = decode<QJsonObject>(value, {});
        Record record{};
        std::apply([&](const auto&... field) { (readOne(field, object, record), ...); }, m_fields);
        return record;
    }

    // `base` holds what the record's other parts wrote (a base record's members).
    QJsonObject write(const Record& record, QJsonObject base = {}) const
    {
        QJsonObject object = std::move(base);
        std::apply([&](const auto&... field) { (keepOthers(field, record, object), ...); }, m_fields);
        std::apply([&](const auto&... field) { (writeOne(field, record, object), ...); }, m_fields);
        return object;
    }

    // True when the table names `key`: a member of this record, not of another program's.
    bool names(const QString& key) const { return named(key); }

    // True when every member the table names is equal.
    bool equal(const Record& left, const Record& right) const
    {
        return std::apply([&](const auto&... field) { return (field.equal(left, right) && ...); }, m_fields);
    }

private:
    template <typename F>
    void readOne(const F& field, const QJsonObject& object, Record& record) const
    {
        if constexpr (IsOthers<F>::value) {
            QJsonObject rest;
            for (auto it = object.begin(); it != object.end(); ++it)
                if (!named(it.key()))
                    rest.insert(it.key(), it.value());
            record.*field.member = rest;
        } else {
            field.read(object, record);
        }
    }

    template <typename F>
    static void keepOthers(const F& field, const Record& record, QJsonObject& object)
    {
        if constexpr (IsOthers<F>::value) {
            const QJsonObject& kept = record.*field.member;
            for (auto it = kept.begin(); it != kept.end(); ++it)
                object.insert(it.key(), it.value());
        }
    }

    template <typename F>
    static void writeOne(const F& field, const Record& record, QJsonObject& object)
    {
        if constexpr (!IsOthers<F>::value)
            field.write(record, object);
    }

    bool named(const QString& key) const
    {
        return std::apply([&](const auto&... field) { return (namedBy(field, key) || ...); }, m_fields);
    }

    template <typename F>
    static bool namedBy(const F& field, const QString& key)
    {
        if constexpr (IsOthers<F>::value)
            return false;
        else
            return field.names(key);
    }

    std::tuple<Fields...> m_fields;
};

template <typename Record, typename... Fields>
constexpr FieldTable<Record, Fields...> fields(Fields... table)
{
    return FieldTable<Record, Fields...>(table...);
}

} // namespace tavrin::json
