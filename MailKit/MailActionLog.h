#pragma once

// The mail action log: JSON Lines, one compact object with sorted keys per line, only ever
// appended. Reading merges the lines of one entry (the last line wins whole, at the place of
// the first) and lists the entries newest first.

#include "MailKit/MailActionEntry.h"

#include <QList>
#include <QString>

namespace tavrin::mail {

class MailActionLog final {
public:
    explicit MailActionLog(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // Never fails: a missing or unreadable file reads as empty, an unreadable line is skipped.
    QList<MailActionEntry> entries() const;

    // Appends one line (files::appendMailLines): lines of concurrent runs never mix, and after
    // a last line cut short the entry starts a line of its own. A new file is made readable by
    // its owner only. Throws MailFileError.
    void append(const MailActionEntry& entry) const;

private:
    QString m_path;
};

} // namespace tavrin::mail
