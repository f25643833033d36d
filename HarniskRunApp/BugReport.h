#pragma once

// One bug report: an error with what a reader needs to place it (application, system, when and
// how often). Queued, uploaded and announced by the bug-report service.

#include "HarniskRunApp/BugReportApp.h"
#include "HarniskRunApp/BugReportError.h"
#include "HarniskRunApp/BugReportRuntime.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QUuid>

namespace tavrin::runapp {

struct BugReport {
    QUuid id; // upper-case text in JSON
    QDateTime capturedAt;
    BugReportApp app;
    BugReportRuntime runtime;
    BugReportError error;

    // Dates as ISO 8601 texts. Throws json::DecodeError.
    static BugReport fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const BugReport& other) const = default;
};

} // namespace tavrin::runapp
