#pragma once

// The sort log: one JSON line per sorted mail, abort lines for failed moves and one marker per
// undone run. Only ever appended to; every call reads or writes the file, nothing is cached.

#include "MailKit/SortLauf.h"
#include "MailKit/SortLogEntry.h"

#include <QSet>
#include <QString>

#include <vector>

namespace tavrin::mail {

class SortLog final {
public:
    explicit SortLog(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // All readable lines in file order; damaged lines are skipped. Never fails.
    std::vector<SortLogEntry> entries() const;

    // Appends the entries, one line each, in one write (files::appendMailLines): lines of
    // concurrent runs never mix, and none is lost. Throws MailFileError.
    void append(const std::vector<SortLogEntry>& entries) const;

    // Ids ("konto:uid") of mails that were sorted and not aborted in that run.
    QSet<QString> schonEinsortiert() const;

    // The runs, the one whose first line comes last in the file first.
    std::vector<SortLauf> laeufe() const;

private:
    QString m_path;
};

} // namespace tavrin::mail
