#pragma once

// The testing session as the kit keeps it between launches, with the moment it was last active
// (millisecond UTC text); keys are the field names.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct PersistedSession {
    QString id;
    QString projectId;
    std::optional<QString> testerId;
    std::optional<QString> startedAt;
    std::optional<QString> lastActiveAt;

    static PersistedSession fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
};

} // namespace tavrin::quillon
