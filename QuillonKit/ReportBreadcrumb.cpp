#include "QuillonKit/ReportBreadcrumb.h"

#include "common/Json.h"

namespace tavrin::quillon {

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
