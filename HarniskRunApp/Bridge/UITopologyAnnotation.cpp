/*
 * Converts a finding to and from JSON, with one shared field table driving both directions so that
 * the two cannot drift apart.
 */
#include "HarniskRunApp/Bridge/UITopologyAnnotation.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// The texts are the keys clients see and are independent of the member names: renaming targetID
// changes no JSON, while changing "target_id" changes the format for both sides.
constexpr auto uITopologyAnnotationFields = json::fields<UITopologyAnnotation>(
    json::field(u"id", &UITopologyAnnotation::id), json::field(u"target_type", &UITopologyAnnotation::targetType),
    json::field(u"target_id", &UITopologyAnnotation::targetID), json::field(u"source", &UITopologyAnnotation::source),
    json::field(u"severity", &UITopologyAnnotation::severity),
    json::field(u"confidence", &UITopologyAnnotation::confidence),
    json::field(u"summary", &UITopologyAnnotation::summary), json::field(u"tags", &UITopologyAnnotation::tags),
    json::field(u"metadata", &UITopologyAnnotation::metadata));

} // namespace

QJsonObject UITopologyAnnotation::toJson() const
{
    return uITopologyAnnotationFields.write(*this);
}

UITopologyAnnotation UITopologyAnnotation::fromJson(const QJsonValue& value)
{
    return uITopologyAnnotationFields.read(value);
}

} // namespace tavrin
