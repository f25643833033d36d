#pragma once

// One report waiting in the upload queue, with its failed attempts and when it may go next.
// The queue file holds {"pending": [items…]}.

#include "HarniskRunApp/BugReport.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::runapp {

struct BugReportQueueItem {
    BugReport report;
    int attempts = 0;
    QDateTime nextAttemptAt;
    std::optional<QString> lastError;

    // Throws json::DecodeError.
    static BugReportQueueItem fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    // The same application and error: a newer report replaces the queued one.
    bool standsFor(const BugReport& other) const;

    bool operator==(const BugReportQueueItem& other) const = default;
};

} // namespace tavrin::runapp
