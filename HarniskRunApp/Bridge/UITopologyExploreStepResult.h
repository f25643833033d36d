#pragma once

// The answer to one exploration request: the counters, the actions tried and, optionally, the
// graph after the step.

#include "HarniskRunApp/Bridge/UITopologyCoverage.h"
#include "HarniskRunApp/Bridge/UITopologyExploreActionResult.h"
#include "HarniskRunApp/Bridge/UITopologySnapshot.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct UITopologyExploreStepResult {
    bool success = false;
    QString message;
    qint64 actionsAttempted = 0;
    qint64 actionsExecuted = 0;
    qint64 discoveredNodes = 0;
    qint64 discoveredEdges = 0;
    UITopologyCoverage coverage;
    std::vector<UITopologyExploreActionResult> actions;
    std::optional<UITopologySnapshot> snapshot;

    QJsonObject toJson() const;
    static UITopologyExploreStepResult fromJson(const QJsonValue& value);
};

} // namespace tavrin
