#pragma once

// One action an exploration step tried: what, where, whether it worked and how long it took.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct UITopologyExploreActionResult {
    QString actionID;
    QString actionType;
    std::optional<QString> route;
    bool success = false;
    QString message;
    qint64 latencyMS = 0;

    QJsonObject toJson() const;
    static UITopologyExploreActionResult fromJson(const QJsonValue& value);
};

} // namespace tavrin
