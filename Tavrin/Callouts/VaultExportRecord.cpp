/*
 * Converts the export record to and from compact JSON and names its file. Decoding is all or
 * nothing: a partly read list would make filed callouts look new.
 */
#include "Tavrin/Callouts/VaultExportRecord.h"

#include "common/Dates.h"
#include "common/Locations.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin {

std::optional<VaultExportRecord> VaultExportRecord::fromJson(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // A document that is no object yields an empty one here, so the lookups below are harmless
    // until the check.
    const QJsonObject object = document.object();
    const QJsonValue since = object.value(QStringLiteral("since"));
    const QJsonValue exported = object.value(QStringLiteral("exported"));
    if (!document.isObject() || !since.isDouble() || !exported.isArray())
        return std::nullopt;
    VaultExportRecord record{dates::fromReferenceSeconds(since.toDouble()), {}};
    for (const QJsonValue& id : exported.toArray()) {
        // A single entry that is not text rejects the whole record.
        if (!id.isString())
            return std::nullopt;
        record.exported << id.toString();
    }
    return record;
}

// Writes the time in the same reference seconds that fromJson() reads back.
QByteArray VaultExportRecord::toJson() const
{
    const QJsonObject object{{QStringLiteral("since"), dates::toReferenceSeconds(since)},
                             {QStringLiteral("exported"), QJsonArray::fromStringList(exported)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString VaultExportRecord::path()
{
    return locations::supportFile(QStringLiteral("vault-export"), QStringLiteral(".json"));
}

} // namespace tavrin
