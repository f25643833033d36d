/*
 * Converts a labelled part score to and from JSON through one key table shared by both directions.
 */
#include "Tavrin/Records/Report/ScoreDimension.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// Here "k" holds the label, whereas in DimensionScore "k" holds the key and "l" the label, so the
// two formats are not interchangeable.
constexpr auto scoreDimensionFields = json::fields<ScoreDimension>(json::field(u"k", &ScoreDimension::label),
                                                                   json::field(u"v", &ScoreDimension::value),
                                                                   json::field(u"c", &ScoreDimension::color));

} // namespace

ScoreDimension ScoreDimension::fromJson(const QJsonValue& value)
{
    return scoreDimensionFields.read(value);
}

QJsonObject ScoreDimension::toJson() const
{
    return scoreDimensionFields.write(*this);
}

} // namespace tavrin
