#pragma once

// A per-project goal kept by older versions; nothing sets it any more, the record only
// carries it.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct ProjectGoal {
    QString text;
    QString due;
    std::optional<QString> setAt;
    std::optional<QString> reachedAt;

    static ProjectGoal fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const ProjectGoal&) const = default;
};

} // namespace tavrin
