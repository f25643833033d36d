#pragma once

// The answer to a navigation request: whether the application reached the route, and one line
// about what happened.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin {

struct NavigationResult {
    bool success = false;
    QString message;

    QJsonObject toJson() const;
    // Both keys required, of their JSON type; unknown keys are dropped. Throws json::DecodeError.
    static NavigationResult fromJson(const QJsonValue& value);
};

} // namespace tavrin
