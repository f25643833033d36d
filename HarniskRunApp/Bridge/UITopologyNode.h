#pragma once

// One screen or element of the user-interface graph. Optional members are left out when absent.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct UITopologyNode {
    QString id;
    QString kind;
    std::optional<QString> route;
    std::optional<QString> screenID;
    std::optional<QString> parentNodeID;
    QString role;
    std::optional<QString> accessibilityID;
    std::optional<QString> label;
    bool visible = false;
    bool enabled = false;
    bool interactable = false;
    std::vector<QString> capabilities;
    std::optional<QString> stateFingerprint;
    QMap<QString, QString> metadata;

    QJsonObject toJson() const;
    static UITopologyNode fromJson(const QJsonValue& value);
};

} // namespace tavrin
