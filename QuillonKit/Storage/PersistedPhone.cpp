/*
 * Converts the remembered phone answer to and from JSON. Both fields are optional, so an object
 * with neither still decodes and readers must check for presence.
 */
#include "QuillonKit/Storage/PersistedPhone.h"

#include "common/Json.h"

namespace tavrin::quillon {

PersistedPhone PersistedPhone::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.optional<QString>(QStringLiteral("handle")), reader.optional<bool>(QStringLiteral("approved"))};
}

QJsonObject PersistedPhone::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("handle"), handle)
        .set(QStringLiteral("approved"), approved)
        .object();
}

QString PersistedPhone::storageKey(const QString& projectId, const QString& testerCode)
{
    // Project "p1" and code "AB" give "phone.p1.AB", which is not a secret key, so FileStorage
    // keeps it as a file.
    return QStringLiteral("phone.") + projectId + u'.' + testerCode;
}

} // namespace tavrin::quillon
