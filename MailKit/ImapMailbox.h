#pragma once

#include <QSet>
#include <QString>

namespace tavrin::mail {

// One folder of a LIST answer: its name as sent (no modified UTF-7 decoding) and its
// attributes upper-cased, so that the special-use ones compare as written here.
struct ImapMailbox {
    QString path;
    QSet<QString> flags;

    bool isAll() const { return flags.contains(QStringLiteral("\\ALL")); }
    bool isTrash() const { return flags.contains(QStringLiteral("\\TRASH")); }
    bool isDrafts() const { return flags.contains(QStringLiteral("\\DRAFTS")); }

    bool operator==(const ImapMailbox& other) const = default;
};

} // namespace tavrin::mail
