#pragma once

// One free-form JSON value inside a wire record (the user map of a login answer, an app
// snapshot): a boolean, a 64-bit integer, a double, a text, an object or an array of such values.
// Reading never fails: null, or anything else without a form, holds the empty text.

#include <QJsonValue>
#include <QString>

#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace tavrin::quillon {

class AnyCodable final {
public:
    using Object = std::map<QString, AnyCodable>;
    using Array = std::vector<AnyCodable>;
    using Value = std::variant<bool, qint64, double, QString, Object, Array>;

    AnyCodable() : AnyCodable(QString()) {}
    explicit AnyCodable(Value value) : m_value(std::make_shared<const Value>(std::move(value))) {}

    const Value& value() const { return *m_value; }

    static AnyCodable fromJson(const QJsonValue& json);
    QJsonValue toJson() const;

    bool operator==(const AnyCodable& other) const { return *m_value == *other.m_value; }

private:
    // Shared and immutable: copies are cheap, and nested values need no recursive storage.
    std::shared_ptr<const Value> m_value;
};

} // namespace tavrin::quillon
