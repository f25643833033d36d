#pragma once

// The tester's points and place in the ranking.

#include <QJsonValue>

#include <optional>

namespace tavrin::quillon {

struct TesterPointsResult {
    qint64 totalPoints = 0;
    std::optional<qint64> rank;
    std::optional<qint64> totalRankedTesters;
    std::optional<double> percentile;

    static TesterPointsResult fromJson(const QJsonValue& value);
    bool operator==(const TesterPointsResult&) const = default;
};

} // namespace tavrin::quillon
