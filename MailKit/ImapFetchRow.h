#pragma once

#include "MailKit/ImapEnvelope.h"
#include "MailKit/MailBodyNode.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::mail {

// One message of a FETCH answer.
struct ImapFetchRow {
    qint64 uid = 0;
    QSet<QString> flags; // as sent, case kept ("\Seen")
    QStringList labels; // Gmail's labels in the order sent, duplicates kept
    std::optional<QString> thread; // Gmail's thread id, digits as sent
    std::optional<QString> msgId; // Gmail's message id, digits as sent
    std::optional<QDateTime> internalDate;
    std::optional<ImapEnvelope> envelope;
    MailBodyNodePtr body; // the root of the body structure, when fetched
    QString headers; // the decoded bytes of a header section
    std::optional<QByteArray> source; // the raw bytes of the whole message
};

} // namespace tavrin::mail
