/*
 * Converts a bug report to and from JSON by reading or writing its id and capture time directly
 * and leaving the app, runtime and error blocks to their own types.
 */
#include "HarniskRunApp/BugReport.h"

#include "common/Json.h"
#include "common/Uuid.h"

namespace tavrin::runapp {

BugReport BugReport::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // The braces fill the members by position, so this order must follow the struct. They are also
    // evaluated left to right, so with several bad members the first in this order is the one that
    // throws.
    return BugReport{uuids::required(reader, QStringLiteral("id")),
                     reader.requiredIsoDate(QStringLiteral("capturedAt")),
                     reader.required<BugReportApp>(QStringLiteral("app")),
                     reader.required<BugReportRuntime>(QStringLiteral("runtime")),
                     reader.required<BugReportError>(QStringLiteral("error"))};
}

QJsonObject BugReport::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), uuids::toText(id))
        .setIsoDate(QStringLiteral("capturedAt"), capturedAt)
        .set(QStringLiteral("app"), app)
        .set(QStringLiteral("runtime"), runtime)
        .set(QStringLiteral("error"), error)
        .object();
}

} // namespace tavrin::runapp
