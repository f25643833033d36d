#pragma once

#include "MailKit/ImapEnvelope.h"
#include "MailKit/MailBodyNode.h"

#include <QByteArray>
#include <QDateTime>
#include <QFlags>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::mail {

// One message of a FETCH answer.
struct ImapFetchRow {
    // The items an answer carried: a server may tell of one message in several answers (the
    // data asked for, then a flag change another client made), and only what each carried counts.
    enum class Part {
        Flags = 0x1,
        Labels = 0x2,
        Thread = 0x4,
        MsgId = 0x8,
        InternalDate = 0x10,
        Envelope = 0x20,
        Body = 0x40,
        Headers = 0x80,
        Source = 0x100,
    };
    Q_DECLARE_FLAGS(Parts, Part)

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
    Parts parts; // the items the answer carried

    // Takes over every item that a later answer for the same message carried.
    void merge(const ImapFetchRow& later);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImapFetchRow::Parts)

} // namespace tavrin::mail
