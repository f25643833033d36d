/*
 * Converts a breadcrumb from and to JSON, using the same four keys both ways so that a written
 * crumb can be read back.
 */
#include "QuillonKit/Reports/ReportBreadcrumb.h"

#include "common/Json.h"

namespace tavrin::quillon {

ReportBreadcrumb ReportBreadcrumb::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // The values fill the struct by position, timestamp before message; both are strings, so a
    // swap would compile unnoticed.
    return {reader.required<QString>(QStringLiteral("type")), reader.required<QString>(QStringLiteral("timestamp")),
            reader.required<QString>(QStringLiteral("message")), reader.optional<QString>(QStringLiteral("screen"))};
}

QJsonObject ReportBreadcrumb::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("type"), type)
        .set(QStringLiteral("timestamp"), timestamp)
        .set(QStringLiteral("message"), message)
        .set(QStringLiteral("screen"), screen)
        .object();
}

} // namespace tavrin::quillon
