#pragma once

// The runtime block of a bug report: the system the application ran on.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin::runapp {

struct BugReportRuntime {
    QString platform; // "Linux" here, "macOS" there
    QString osVersion; // "Debian GNU/Linux 12 (bookworm)"
    QString deviceModel; // the machine field of uname(2), "x86_64"; "unknown" when empty
    QString localeIdentifier; // "en_US"
    QString timeZoneIdentifier; // "Europe/Berlin"

    static BugReportRuntime current();

    static BugReportRuntime fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const BugReportRuntime& other) const = default;
};

} // namespace tavrin::runapp
