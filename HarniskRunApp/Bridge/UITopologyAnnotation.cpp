#include "HarniskRunApp/Bridge/UITopologyAnnotation.h"

#include "HarniskRunApp/Bridge/TopologyJson.h"

namespace tavrin {

QJsonObject UITopologyAnnotation::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), id)
        .set(QStringLiteral("target_type"), targetType)
        .set(QStringLiteral("target_id"), targetID)
        .set(QStringLiteral("source"), source)
        .set(QStringLiteral("severity"), severity)
        .set(QStringLiteral("confidence"), confidence)
        .set(QStringLiteral("summary"), summary)
        .set(QStringLiteral("tags"), tags)
        .set(QStringLiteral("metadata"), topologyJson::map(metadata))
        .object();
}

UITopologyAnnotation UITopologyAnnotation::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    UITopologyAnnotation annotation;
    annotation.id = reader.required<QString>(QStringLiteral("id"));
    annotation.targetType = reader.required<QString>(QStringLiteral("target_type"));
    annotation.targetID = reader.required<QString>(QStringLiteral("target_id"));
    annotation.source = reader.required<QString>(QStringLiteral("source"));
    annotation.severity = reader.optional<QString>(QStringLiteral("severity"));
    annotation.confidence = reader.optional<double>(QStringLiteral("confidence"));
    annotation.summary = reader.required<QString>(QStringLiteral("summary"));
    annotation.tags = reader.required<std::vector<QString>>(QStringLiteral("tags"));
    annotation.metadata = topologyJson::requiredMap(reader, QStringLiteral("metadata"));
    return annotation;
}

} // namespace tavrin
