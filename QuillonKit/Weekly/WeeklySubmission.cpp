/*
 * Builds the complete JSON of one weekly submission. The raw counters are condensed first, and
 * that single result feeds the metrics object, a quality flag and the digest, so the three cannot
 * disagree. The period bounds are likewise turned into text once.
 */
#include "QuillonKit/Weekly/WeeklySubmission.h"

#include "QuillonKit/Wire/IntegrityHelper.h"

#include "common/Json.h"

namespace tavrin::quillon {

QJsonObject WeeklySubmission::payload(const RawMetrics& counters) const
{
    const SessionMetrics metrics = counters.aggregate();
    // The digest is taken over these strings, not over the time values, so the very same text must
    // go into the payload for a receiver to recompute it.
    const QString start = integrity::formatMillis(periodStart);
    const QString end = integrity::formatMillis(periodEnd);
    QJsonObject metricsJson = metrics.toJson();
    // The flags join the JSON copy only; the digest below is computed from the struct and does not
    // cover them. One distinct screen gives routeDepthOk false, two give true.
    metricsJson.insert(QStringLiteral("qualityFlags"),
                       QJsonObject{{QStringLiteral("minDwellOk"), true},
                                   {QStringLiteral("routeDepthOk"), metrics.uniqueScreens > 1},
                                   {QStringLiteral("tapSpam"), false},
                                   {QStringLiteral("sufficientCoverage"), true}});
    QJsonObject app;
    for (auto it = appMetadata.cbegin(); it != appMetadata.cend(); ++it)
        app.insert(it.key(), it.value());
    const QString created = integrity::formatMillis(createdAt);
    return json::ObjectWriter()
        .set(QStringLiteral("id"), id)
        .set(QStringLiteral("projectId"), projectId)
        .set(QStringLiteral("testerId"), testerId)
        .set(QStringLiteral("deviceId"), deviceId)
        .set(QStringLiteral("periodStart"), start)
        .set(QStringLiteral("periodEnd"), end)
        .set(QStringLiteral("metrics"), metricsJson)
        .set(QStringLiteral("integrityHash"), integrity::generateHash(metrics, start, end, testerId, deviceId))
        .set(QStringLiteral("deviceMetadata"), deviceMetadata)
        .set(QStringLiteral("appMetadata"), app)
        .set(QStringLiteral("status"), QStringLiteral("pending"))
        .set(QStringLiteral("createdAt"), created)
        .set(QStringLiteral("updatedAt"), created)
        .object();
}

} // namespace tavrin::quillon
