#include "HarniskRunApp/Bridge/UITopologySnapshot.h"

#include "HarniskRunApp/Bridge/TopologyJson.h"

namespace tavrin {

QJsonObject UITopologySnapshot::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("schema_version"), schemaVersion)
        .set(QStringLiteral("app_id"), appID)
        .set(QStringLiteral("build_id"), buildID)
        .set(QStringLiteral("session_id"), sessionID)
        .setIsoDate(QStringLiteral("generated_at_utc"), generatedAtUTC)
        .set(QStringLiteral("entry_routes"), entryRoutes)
        .set(QStringLiteral("nodes"), nodes)
        .set(QStringLiteral("edges"), edges)
        .set(QStringLiteral("annotations"), annotations)
        .set(QStringLiteral("coverage"), coverage)
        .set(QStringLiteral("metadata"), topologyJson::map(metadata))
        .object();
}

UITopologySnapshot UITopologySnapshot::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    UITopologySnapshot snapshot;
    snapshot.schemaVersion = reader.required<QString>(QStringLiteral("schema_version"));
    snapshot.appID = reader.required<QString>(QStringLiteral("app_id"));
    snapshot.buildID = reader.optional<QString>(QStringLiteral("build_id"));
    snapshot.sessionID = reader.optional<QString>(QStringLiteral("session_id"));
    snapshot.generatedAtUTC = reader.requiredIsoDate(QStringLiteral("generated_at_utc"));
    snapshot.entryRoutes = reader.required<std::vector<QString>>(QStringLiteral("entry_routes"));
    snapshot.nodes = reader.required<std::vector<UITopologyNode>>(QStringLiteral("nodes"));
    snapshot.edges = reader.required<std::vector<UITopologyEdge>>(QStringLiteral("edges"));
    snapshot.annotations = reader.required<std::vector<UITopologyAnnotation>>(QStringLiteral("annotations"));
    snapshot.coverage = reader.required<UITopologyCoverage>(QStringLiteral("coverage"));
    snapshot.metadata = topologyJson::requiredMap(reader, QStringLiteral("metadata"));
    return snapshot;
}

} // namespace tavrin
