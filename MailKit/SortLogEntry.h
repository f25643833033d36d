#pragma once

// One line of the sort log: a sort line written before a mail is moved, an abort line for a mail
// whose move failed, or the marker of an undone run.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavrin::mail {

struct SortLogEntry final {
    QString lauf;
    QString zeit;
    QString konto;
    qint64 uid = 0;
    QString label;
    std::optional<bool> zurueck;
    std::optional<bool> abgebrochen;

    bool isAbort() const { return abgebrochen == true; }
    bool isUndoMarker() const { return zurueck == true; }
    // A sort line: neither an abort line nor an undo marker.
    bool isSortLine() const { return !isAbort() && !isUndoMarker(); }

    // Throws json::DecodeError for a line that lacks a required key or has a wrong type.
    static SortLogEntry fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    // One compact line with sorted keys and escaped slashes, without the line feed.
    QByteArray toLine() const;

    bool operator==(const SortLogEntry&) const = default;
};

} // namespace tavrin::mail
