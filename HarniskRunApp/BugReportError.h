/*
 * Holds the error part of a report as a plain value that converts to and from JSON and compares
 * field by field.
 */
#pragma once

// The error block of a bug report.

#include "HarniskRunApp/ErrorSource.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::runapp {

// The model factory fills this aggregate by position, so swapping two neighbouring strings would
// still compile.
struct BugReportError {
    QString hash;
    QString message;
    QString type;
    ErrorSource source = ErrorSource::manual;
    QString stackTrace; // lines separated by "\n"
    std::optional<QString> diagnostics;
    qint64 count = 1;
    QDateTime firstSeen;
    QDateTime lastSeen;
    bool recoveredFromPreviousSession = false;

    static BugReportError fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const BugReportError& other) const = default;
};

} // namespace tavrin::runapp
