/*
 * Decodes a notification and looks up texts in its free-form "data", whose values keep their own
 * JSON type as AnyCodable.
 */
#include "QuillonKit/Wire/QvnNotification.h"

#include "common/Json.h"

namespace tavrin::quillon {

std::optional<QString> QvnNotification::dataString(const QString& key) const
{
    if (!data)
        return std::nullopt;
    const auto found = data->find(key);
    if (found == data->end())
        return std::nullopt;
    // Asks for the held type instead of converting, so a number 42 under the key gives no text,
    // not "42".
    if (const auto* text = std::get_if<QString>(&found->second.value()))
        return *text;
    return std::nullopt;
}

QvnNotification QvnNotification::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // The closing nullopt stands for "data", which is filled below because its values are
    // converted one by one.
    QvnNotification out{
        reader.required<QString>(QStringLiteral("id")),           reader.required<QString>(QStringLiteral("type")),
        reader.required<QString>(QStringLiteral("title")),        reader.optional<QString>(QStringLiteral("body")),
        reader.optional<QString>(QStringLiteral("relatedBugId")), reader.required<bool>(QStringLiteral("isRead")),
        reader.optional<QString>(QStringLiteral("createdAt")),    std::nullopt};
    // An empty "data" object gives an empty map, distinct from absent; dataString() answers
    // nothing for both.
    if (const auto data = reader.optional<QJsonObject>(QStringLiteral("data"))) {
        std::map<QString, AnyCodable> values;
        for (auto it = data->begin(); it != data->end(); ++it)
            values.insert_or_assign(it.key(), AnyCodable::fromJson(it.value()));
        out.data = std::move(values);
    }
    return out;
}

} // namespace tavrin::quillon
