#include "QuillonKit/Reports/BreadcrumbEntry.h"

#include "common/Json.h"

namespace tavrin::quillon {

QJsonObject BreadcrumbEntry::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("breadcrumb_type"), breadcrumbType)
        .set(QStringLiteral("message"), message)
        .set(QStringLiteral("timestamp"), timestamp)
        .object();
}

} // namespace tavrin::quillon
