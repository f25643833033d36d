#pragma once

#include "MailKit/ImapFetchRow.h"
#include "MailKit/ImapMailbox.h"

#include <QList>
#include <QString>

namespace tavrin::mail {

// One parsed response line. Only the members of its kind are meaningful.
struct ImapResponse {
    enum class Kind {
        Tagged, // completion of a command: tag, ok, text
        Fetch, // an untagged FETCH with a UID: row
        Search, // an untagged SEARCH: numbers
        List, // an untagged LIST: mailbox
        Status, // an untagged STATUS: messages, unseen
        Continuation, // "+"
        StateNews, // an untagged FETCH without a UID of only flags, labels or mod-sequence
        Other, // any other line that was read
        Unreadable, // a LIST, STATUS or FETCH whose structure could not be read
    };

    Kind kind = Kind::Other;
    QString tag;
    bool ok = false;
    QString text; // the status word and everything after it
    ImapFetchRow row;
    QList<qint64> numbers;
    ImapMailbox mailbox;
    qint64 messages = 0;
    qint64 unseen = 0;
};

} // namespace tavrin::mail
