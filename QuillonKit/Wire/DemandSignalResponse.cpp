/*
 * Reads the answer to a demand signal; the flag is required, while a missing project leaves the
 * optional empty.
 */
#include "QuillonKit/Wire/DemandSignalResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

DemandSignalResponse DemandSignalResponse::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<bool>(QStringLiteral("ok")), reader.optional<QString>(QStringLiteral("project_id"))};
}

} // namespace tavrin::quillon
