#pragma once

// One release log: what one released version brought, entry by entry, each naming a feature of
// the register. A document holds exactly one log; a list of logs is not a log.

#include <QJsonObject>
#include <QString>

#include <vector>

namespace tavrin {

struct PelorRelease final {
    struct Entry final {
        QString feature; // a feature id of the register
        QString kind; // "new", "improved", "fixed", "removed" or any other text
        QString text;

        // The kind as a title; a kind without one of its own is shown as written.
        QString kindTitle() const;

        static Entry fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Entry&) const = default;
    };

    QString version;
    QString date; // kept as written ("2026-11-07")
    std::vector<Entry> entries;

    const QString& id() const { return version; }

    // Throws json::DecodeError.
    static PelorRelease fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const PelorRelease&) const = default;
};

} // namespace tavrin
