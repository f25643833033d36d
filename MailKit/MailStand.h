#pragma once

// The state of mails as the server reports it now: read or not, and their Gmail labels.

#include "MailKit/MailboxSession.h"

#include <QHash>

namespace tavrin::mail::MailSorter {

// Gmail's Inbox label and the read flag, as STORE and FETCH write them.
inline QString inboxLabel()
{
    return QStringLiteral("\\Inbox");
}

inline QString seenFlag()
{
    return QStringLiteral("\\Seen");
}

struct Stand final {
    bool gelesen = false;
    QStringList labels;
};

// UID to state; UIDs the server does not return are missing. Nothing is sent for no UIDs.
QHash<qint64, Stand> mailStand(MailboxSession& session, const std::vector<qint64>& uids);

} // namespace tavrin::mail::MailSorter
