/*
 * Writes a weekly summary as a JSON object, one key per member under the member's own name; an
 * empty text stays in as an empty string.
 */
#include "QuillonKit/Wire/WeeklySummaryRequest.h"

namespace tavrin::quillon {

QJsonObject WeeklySummaryRequest::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("projectId"), projectId},
            {QStringLiteral("testerId"), testerId},
            {QStringLiteral("deviceId"), deviceId},
            {QStringLiteral("periodStart"), periodStart},
            {QStringLiteral("periodEnd"), periodEnd},
            {QStringLiteral("integrityHash"), integrityHash},
            {QStringLiteral("status"), status}};
}

} // namespace tavrin::quillon
