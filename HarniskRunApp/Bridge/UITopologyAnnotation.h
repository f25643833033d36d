#pragma once

// A finding attached to a node or an edge of the user-interface graph.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct UITopologyAnnotation {
    QString id;
    QString targetType;
    QString targetID;
    QString source;
    std::optional<QString> severity;
    std::optional<double> confidence;
    QString summary;
    std::vector<QString> tags;
    QMap<QString, QString> metadata;

    QJsonObject toJson() const;
    static UITopologyAnnotation fromJson(const QJsonValue& value);
};

} // namespace tavrin
