#pragma once

// The counters of an exploration: nodes and edges visited, critical edges and how many of them
// were validated.

#include <QJsonObject>
#include <QJsonValue>

namespace tavrin {

struct UITopologyCoverage {
    qint64 visitedNodes = 0;
    qint64 visitedEdges = 0;
    qint64 criticalEdgesTotal = 0;
    qint64 criticalEdgesValidated = 0;

    QJsonObject toJson() const;
    static UITopologyCoverage fromJson(const QJsonValue& value);
};

} // namespace tavrin
