/*
 * Converts the four lists of rated dimensions to and from JSON through one key table; only
 * architektur is optional, so an assessment without it differs from one whose architecture list is
 * empty.
 */
#include "Tavrin/Records/Report/PotentialAssessment.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto potentialAssessmentFields = json::fields<PotentialAssessment>(
    json::field(u"idee", &PotentialAssessment::idee), json::field(u"problem", &PotentialAssessment::problem),
    json::field(u"business", &PotentialAssessment::business),
    json::field(u"architektur", &PotentialAssessment::architektur));

} // namespace

PotentialAssessment PotentialAssessment::fromJson(const QJsonValue& value)
{
    return potentialAssessmentFields.read(value);
}

QJsonObject PotentialAssessment::toJson() const
{
    return potentialAssessmentFields.write(*this);
}

} // namespace tavrin
