#pragma once

// The user-interface graph of one application at one moment: nodes, transitions, findings and
// coverage, with the application's, build's and session's identity.

#include "HarniskRunApp/Bridge/UITopologyAnnotation.h"
#include "HarniskRunApp/Bridge/UITopologyCoverage.h"
#include "HarniskRunApp/Bridge/UITopologyEdge.h"
#include "HarniskRunApp/Bridge/UITopologyNode.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct UITopologySnapshot {
    QString schemaVersion;
    QString appID;
    std::optional<QString> buildID;
    std::optional<QString> sessionID;
    QDateTime generatedAtUTC; // written to the whole second
    std::vector<QString> entryRoutes;
    std::vector<UITopologyNode> nodes;
    std::vector<UITopologyEdge> edges;
    std::vector<UITopologyAnnotation> annotations;
    UITopologyCoverage coverage;
    QMap<QString, QString> metadata;

    QJsonObject toJson() const;
    static UITopologySnapshot fromJson(const QJsonValue& value);
};

} // namespace tavrin
