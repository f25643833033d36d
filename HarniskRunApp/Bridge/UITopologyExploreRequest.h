#pragma once

// A client's request for one exploration step: an optional limit and the allowed, denied and
// targeted names (the three lists are required, empty or not).

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct UITopologyExploreRequest {
    std::optional<qint64> maxActions;
    std::vector<QString> allowActions;
    std::vector<QString> denyActions;
    std::vector<QString> targetRoutes;

    QJsonObject toJson() const;
    static UITopologyExploreRequest fromJson(const QJsonValue& value);
};

} // namespace tavrin
