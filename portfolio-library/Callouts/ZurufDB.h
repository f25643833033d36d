#pragma once

// The MCP server's access to the application's callout table: list open callouts, add one,
// take or close one. Every operation opens its own connection and closes it before returning,
// so each call sees the file as it is now. The file and the table are never created here.

#include "common/Result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

struct ZurufDB {
    // One open callout as listed.
    struct Row {
        QString id;
        QDateTime capturedAt;
        QString raw;
        std::optional<QString> title;
        std::optional<QString> text;
        std::optional<QString> summary;
        std::optional<QString> type;
        std::optional<QString> project;
        QString status;
        std::optional<QString> takenBy;
        std::optional<QString> answer;
        QString kind;
        std::optional<QString> source;

        bool operator==(const Row&) const = default;
    };

    QString path;

    // The types a new callout may take, in catalogue order.
    static const QStringList& types();
    // The database of a defaults domain: "wibbelt.db" for the release identifier, else
    // "wibbelt-<domain>.db", in the support folder.
    static QString defaultPath(const QString& domain);

    // Up to 100 open callouts of one project (absolute folder path), or of the Inbox when
    // absent; newest first; none while there is no database yet. A failure when the file is
    // there and could not be opened or read to its end (damaged, a link, no table): that is no
    // empty list.
    Result<std::vector<Row>> open(const std::optional<QString>& project) const;
    // The new callout's id (upper-case UUID), or absent when nothing was written (words past the
    // cap on handed texts are not).
    std::optional<QString> insert(const QString& text, const QString& type, const std::optional<QString>& project,
                                  const QString& source) const;
    // Sets the taker, closes ("used") and/or appends a note after a blank line, on an open
    // callout only. True when exactly one row changed.
    bool update(const QString& id, const std::optional<QString>& takenBy, bool done,
                const std::optional<QString>& note) const;

    // The title of a created callout: its first non-empty line, at most 70 characters.
    static QString titleFor(const QString& text);
};

} // namespace tavrin
