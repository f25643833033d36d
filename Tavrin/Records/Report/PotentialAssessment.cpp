#include "Tavrin/Records/Report/PotentialAssessment.h"

#include "common/Json.h"

namespace tavrin {

PotentialAssessment PotentialAssessment::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    PotentialAssessment record;
    record.idee = r.required<std::vector<DimensionScore>>(QStringLiteral("idee"));
    record.problem = r.required<std::vector<DimensionScore>>(QStringLiteral("problem"));
    record.business = r.required<std::vector<DimensionScore>>(QStringLiteral("business"));
    record.architektur = r.optional<std::vector<DimensionScore>>(QStringLiteral("architektur"));
    return record;
}

QJsonObject PotentialAssessment::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("idee"), idee)
        .set(QStringLiteral("problem"), problem)
        .set(QStringLiteral("business"), business)
        .set(QStringLiteral("architektur"), architektur)
        .object();
}

} // namespace tavrin
