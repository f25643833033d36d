/*
 * Converts a captured request to and from JSON under the same five keys, and renders it as a
 * one-line trail message.
 */
#include "QuillonKit/Reports/NetworkCaptureEntry.h"

#include "common/Json.h"

namespace tavrin::quillon {

NetworkCaptureEntry NetworkCaptureEntry::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // The values fill the struct by position, so their order must match the order of its fields.
    // They are read left to right: with both "method" and "url" missing, the error is about
    // "method".
    return {reader.required<QString>(QStringLiteral("method")), reader.required<QString>(QStringLiteral("url")),
            reader.optional<qint64>(QStringLiteral("statusCode")),
            reader.required<qint64>(QStringLiteral("durationMs")),
            reader.required<QString>(QStringLiteral("timestamp"))};
}

QJsonObject NetworkCaptureEntry::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("method"), method)
        .set(QStringLiteral("url"), url)
        .set(QStringLiteral("statusCode"), statusCode)
        .set(QStringLiteral("durationMs"), durationMs)
        .set(QStringLiteral("timestamp"), timestamp)
        .object();
}

QString NetworkCaptureEntry::breadcrumbMessage() const
{
    // Only an absent status becomes "?"; a stored 0 is shown as 0.
    return method + u' ' + url + QStringLiteral(" \u2192 ")
        + (statusCode ? QString::number(*statusCode) : QStringLiteral("?"));
}

} // namespace tavrin::quillon
