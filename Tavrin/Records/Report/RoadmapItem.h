#pragma once

// One next step of the roadmap.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct RoadmapItem {
    QString title;
    QString description;
    std::optional<QString> tag;
    bool isNext = false;

    static RoadmapItem fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const RoadmapItem&) const = default;
};

} // namespace tavrin
