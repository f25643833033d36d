#pragma once

// The application block of a bug report: which program and build produced the error.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::runapp {

struct BugReportApp {
    QString bundleIdentifier;
    QString appName;
    QString version;
    QString build;
    QString environment; // "release" unless the configuration names another

    // The running process: its bundle identifier, the application's display name (or name),
    // its version; Linux programs carry no build number, so it reads "0".
    static BugReportApp current(const std::optional<QString>& environmentOverride);
    // The rules behind current(): "unknown.bundle", "UnknownApp" and "0" for what is absent (an
    // empty display name counts as present); the override when it holds more than white space,
    // used untrimmed.
    static BugReportApp from(const std::optional<QString>& bundleIdentifier, const std::optional<QString>& displayName,
                             const std::optional<QString>& name, const std::optional<QString>& version,
                             const std::optional<QString>& build, const std::optional<QString>& environmentOverride);

    static BugReportApp fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const BugReportApp& other) const = default;
};

} // namespace tavrin::runapp
