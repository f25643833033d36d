#include "HarniskRunApp/ErrorEntry.h"

#include "common/Json.h"
#include "common/Text.h"
#include "common/Uuid.h"

namespace tavrin::runapp {

QString shortened(const QString& text, qsizetype limit)
{
    if (text::graphemeCount(text) <= limit)
        return text;
    return text::graphemePrefix(text, limit - 3) + QStringLiteral("...");
}

QString ErrorEntry::label() const
{
    return shortened(error, 120);
}

double ErrorEntry::span() const
{
    return double(firstSeen.msecsTo(lastSeen)) / 1000.0;
}

ErrorEntry ErrorEntry::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    ErrorEntry entry;
    entry.id = uuids::required(reader, QStringLiteral("id"));
    entry.hash = reader.required<QString>(QStringLiteral("hash"));
    entry.error = reader.required<QString>(QStringLiteral("error"));
    entry.errorType = reader.required<QString>(QStringLiteral("errorType"));
    entry.stackTrace = reader.required<QString>(QStringLiteral("stackTrace"));
    entry.source = reader.required<ErrorSource>(QStringLiteral("source"));
    entry.diagnostics = reader.optional<QString>(QStringLiteral("diagnostics"));
    entry.firstSeen = reader.requiredIsoDate(QStringLiteral("firstSeen"));
    entry.lastSeen = reader.requiredIsoDate(QStringLiteral("lastSeen"));
    entry.count = reader.required<qint64>(QStringLiteral("count"));
    return entry;
}

QJsonObject ErrorEntry::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), uuids::toText(id))
        .set(QStringLiteral("hash"), hash)
        .set(QStringLiteral("error"), error)
        .set(QStringLiteral("errorType"), errorType)
        .set(QStringLiteral("stackTrace"), stackTrace)
        .set(QStringLiteral("source"), source)
        .set(QStringLiteral("diagnostics"), diagnostics)
        .setIsoDate(QStringLiteral("firstSeen"), firstSeen)
        .setIsoDate(QStringLiteral("lastSeen"), lastSeen)
        .set(QStringLiteral("count"), count)
        .object();
}

} // namespace tavrin::runapp
