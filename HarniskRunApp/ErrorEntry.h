#pragma once

// The kit's record of one distinct error: what it said, where it came from, and how often and
// when it occurred. Entries are equal exactly when their ids are: a copy whose count rose is
// still the same entry.

#include "HarniskRunApp/ErrorSource.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin::runapp {

struct ErrorEntry {
    QUuid id;
    QString hash; // the de-duplication key
    QString error; // the message
    QString errorType;
    QString stackTrace; // one frame per line
    ErrorSource source = ErrorSource::manual;
    std::optional<QString> diagnostics;
    QDateTime firstSeen;
    QDateTime lastSeen; // never before firstSeen
    qint64 count = 1;

    // The message, or its first 117 characters and "..." when it has more than 120.
    QString label() const;
    // Seconds from the first to the latest occurrence.
    double span() const;

    // Dates as ISO 8601 texts in UTC with whole seconds. Throws json::DecodeError.
    static ErrorEntry fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const ErrorEntry& other) const { return id == other.id; }
};

// `text` unchanged when it has at most `limit` characters, else its first `limit` - 3 and "...".
QString shortened(const QString& text, qsizetype limit);

} // namespace tavrin::runapp
