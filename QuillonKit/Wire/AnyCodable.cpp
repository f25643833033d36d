/*
 * Converts between Qt's JSON values and the kit's own variant, walking nested objects and arrays
 * recursively in both directions. The round trip is not exact for everything: a null comes back as
 * an empty string, and a number that is not finite is written as null.
 */
#include "QuillonKit/Wire/AnyCodable.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace tavrin::quillon {

AnyCodable AnyCodable::fromJson(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return AnyCodable(json.toBool());
    // toInteger gives back its default when the number is no 64-bit integer, so two different
    // defaults agree only for a real one: 7 yields 7 and 7, while 2.5 yields 0 and 1 and stays a
    // double.
    case QJsonValue::Double:
        // Whole numbers within 64 bits read as integers, exactly as parsed.
        if (json.toInteger(0) == json.toInteger(1))
            return AnyCodable(json.toInteger());
        return AnyCodable(json.toDouble());
    case QJsonValue::String:
        return AnyCodable(json.toString());
    case QJsonValue::Object: {
        Object members;
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            members.emplace(it.key(), fromJson(it.value()));
        return AnyCodable(std::move(members));
    }
    case QJsonValue::Array: {
        Array elements;
        for (const QJsonValue& element : json.toArray())
            elements.push_back(fromJson(element));
        return AnyCodable(std::move(elements));
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return AnyCodable();
}

QJsonValue AnyCodable::toJson() const
{
    // One overload per alternative of the variant, so each type matches exactly and a qint64 is
    // not turned into a double on its way out.
    struct Writer {
        QJsonValue operator()(bool value) const { return value; }
        QJsonValue operator()(qint64 value) const { return value; }
        QJsonValue operator()(double value) const { return std::isfinite(value) ? QJsonValue(value) : QJsonValue(); }
        QJsonValue operator()(const QString& value) const { return value; }
        QJsonValue operator()(const Object& members) const
        {
            QJsonObject object;
            for (const auto& [key, member] : members)
                object.insert(key, member.toJson());
            return object;
        }
        QJsonValue operator()(const Array& elements) const
        {
            QJsonArray array;
            for (const AnyCodable& element : elements)
                array.append(element.toJson());
            return array;
        }
    };
    return std::visit(Writer{}, *m_value);
}

} // namespace tavrin::quillon
