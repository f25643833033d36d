#pragma once

// Four radars of the project's potential: idea, problem, business and architecture.

#include "Tavrin/Records/Report/DimensionScore.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct PotentialAssessment {
    std::vector<DimensionScore> idee;
    std::vector<DimensionScore> problem;
    std::vector<DimensionScore> business;
    std::optional<std::vector<DimensionScore>> architektur;

    static PotentialAssessment fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const PotentialAssessment&) const = default;
};

} // namespace tavrin
