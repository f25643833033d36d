/*
 * Converts a roadmap step to and from JSON through one key table shared by both directions.
 */
#include "Tavrin/Records/Report/RoadmapItem.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// "d" holds the description and "next" the isNext flag; tag alone is optional, so a step without a
// tag differs from one with an empty tag.
constexpr auto roadmapItemFields = json::fields<RoadmapItem>(
    json::field(u"t", &RoadmapItem::title), json::field(u"d", &RoadmapItem::description),
    json::field(u"tag", &RoadmapItem::tag), json::field(u"next", &RoadmapItem::isNext));

} // namespace

RoadmapItem RoadmapItem::fromJson(const QJsonValue& value)
{
    return roadmapItemFields.read(value);
}

QJsonObject RoadmapItem::toJson() const
{
    return roadmapItemFields.write(*this);
}

} // namespace tavrin
