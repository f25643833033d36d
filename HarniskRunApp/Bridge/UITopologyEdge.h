#pragma once

// One transition of the user-interface graph: from one node to another through an action.

#include "HarniskRunApp/Bridge/UITopologyAction.h"
#include "HarniskRunApp/Bridge/UITopologyCondition.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct UITopologyEdge {
    QString id;
    QString fromNodeID;
    QString toNodeID;
    UITopologyAction action;
    std::optional<QString> toRoute;
    std::vector<QString> supportedDevices;
    std::vector<UITopologyCondition> preconditions;
    std::vector<UITopologyCondition> postconditions;
    std::optional<QString> criticality;
    QMap<QString, QString> metadata;

    QJsonObject toJson() const;
    static UITopologyEdge fromJson(const QJsonValue& value);
};

} // namespace tavrin
