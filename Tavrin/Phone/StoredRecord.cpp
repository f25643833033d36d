#include "Tavrin/Phone/StoredRecord.h"

#include "common/Dates.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavrin {

std::optional<QString> StoredRecord::string(const QString& key) const
{
    const QJsonValue value = fields.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QDateTime> StoredRecord::date(const QString& key) const
{
    // toObject() turns a missing or differently shaped value into an empty object, so the chain
    // ends in an undefined value that the string check rejects. A bare string under the key is
    // therefore no date.
    const QJsonValue date = fields.value(key).toObject().value(QStringLiteral("date"));
    if (!date.isString())
        return std::nullopt;
    return dates::parseIso8601(date.toString());
}

std::optional<QStringList> StoredRecord::strings(const QString& key) const
{
    const QJsonValue value = fields.value(key);
    if (!value.isArray())
        return std::nullopt;
    // An empty array gives an empty list, which callers can tell from the nothing returned for a
    // missing key.
    QStringList strings;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

std::optional<StoredLocation> StoredRecord::location(const QString& key) const
{
    const QJsonObject object = fields.value(key).toObject();
    const QJsonValue latitude = object.value(QStringLiteral("latitude"));
    const QJsonValue longitude = object.value(QStringLiteral("longitude"));
    // Both coordinates must be numbers; with only one there is no location, rather than one with a
    // zero filled in.
    if (!latitude.isDouble() || !longitude.isDouble())
        return std::nullopt;
    return StoredLocation{latitude.toDouble(), longitude.toDouble()};
}

std::optional<QString> StoredRecord::asset(const QString& key) const
{
    const QJsonValue file = fields.value(key).toObject().value(QStringLiteral("asset"));
    // A file name only: an asset never points out of the collection.
    if (!file.isString() || file.toString().isEmpty() || file.toString().contains(QLatin1Char('/')))
        return std::nullopt;
    return file.toString();
}

void StoredRecord::setString(const QString& key, const std::optional<QString>& value)
{
    // Nothing removes the key, so has() turns false, while an empty string is stored and counts as
    // present.
    if (value)
        fields.insert(key, *value);
    else
        fields.remove(key);
}

void StoredRecord::setDate(const QString& key, const QDateTime& value)
{
    fields.insert(key, QJsonObject{{QStringLiteral("date"), dates::toIso8601(value)}});
}

void StoredRecord::setStrings(const QString& key, const QStringList& value)
{
    fields.insert(key, QJsonArray::fromStringList(value));
}

QByteArray StoredRecord::toDocument() const
{
    QJsonObject document{{QStringLiteral("recordType"), recordType}, {QStringLiteral("fields"), fields}};
    if (createdAt)
        document.insert(QStringLiteral("createdAt"), dates::toIso8601(*createdAt));
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

std::optional<StoredRecord> StoredRecord::fromDocument(const QString& name, const QByteArray& document,
                                                       const QByteArray& etag)
{
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(document, &error);
    // Well-formed JSON is not enough: a document whose top level is an array is rejected too.
    if (error.error != QJsonParseError::NoError || !parsed.isObject())
        return std::nullopt;
    const QJsonObject object = parsed.object();
    // A type or fields of another kind are no record: taken as none, they would hide it.
    const QJsonValue type = object.value(QStringLiteral("recordType"));
    const QJsonValue fields = object.value(QStringLiteral("fields"));
    // Missing or null members are accepted: "{}" becomes a record with an empty type and no
    // fields, while "fields": [] gives nothing.
    if (!(type.isString() || type.isUndefined() || type.isNull())
        || !(fields.isObject() || fields.isUndefined() || fields.isNull()))
        return std::nullopt;
    StoredRecord record;
    record.name = name;
    record.etag = etag;
    record.recordType = type.toString();
    record.fields = fields.toObject();
    const QJsonValue created = object.value(QStringLiteral("createdAt"));
    if (created.isString())
        record.createdAt = dates::parseIso8601(created.toString());
    return record;
}

} // namespace tavrin
