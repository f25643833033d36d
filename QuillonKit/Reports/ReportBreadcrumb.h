#pragma once

// One step of the trail a bug report carries: its kind ("navigation", "user_action", ...), when it
// happened, what happened and, when known, the screen it happened on.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct ReportBreadcrumb {
    QString type;
    QString timestamp;
    QString message;
    std::optional<QString> screen;

    // "screen" may be missing; the other three are required (json::DecodeError).
    static ReportBreadcrumb fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const ReportBreadcrumb&) const = default;
};

} // namespace tavrin::quillon
