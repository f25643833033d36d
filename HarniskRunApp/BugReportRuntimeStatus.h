#pragma once

// The state of the bug-report service at one moment: which sinks it has, how full its queue and
// recent list are, and how the latest upload went.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::runapp {

struct BugReportRuntimeStatus {
    bool enabled = false;
    bool endpointConfigured = false;
    bool telegramConfigured = false;
    qint64 pendingCount = 0;
    qint64 recentCount = 0;
    std::optional<QDateTime> lastAttemptAt;
    std::optional<QDateTime> lastSuccessAt;
    std::optional<QString> lastError;

    static BugReportRuntimeStatus fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const BugReportRuntimeStatus& other) const = default;
};

} // namespace tavrin::runapp
