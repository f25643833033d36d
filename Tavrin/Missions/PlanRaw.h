#pragma once

// The plan answer as the planning model sends it: a goal and the steps, decoded leniently from
// the answer text. Unknown keys are ignored; a missing required key makes the object unreadable.

#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::MissionPlanner {

struct PlanRaw {
    struct Step {
        QString title;
        QString instruction;
        QString doneWhen;
        std::optional<QString> gate;
        std::optional<QString> verify;

        static Step fromJson(const QJsonValue& value);
    };

    QString goal;
    std::optional<QString> dimensionKey;
    std::vector<Step> steps;

    static PlanRaw fromJson(const QJsonValue& value);
};

} // namespace tavrin::MissionPlanner
