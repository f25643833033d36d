/*
 * One fetch of flags and labels becomes a lookup by UID; should a UID come back twice, the later
 * row replaces the earlier.
 */
#include "MailKit/MailStand.h"

namespace tavrin::mail::MailSorter {

QHash<qint64, Stand> mailStand(MailboxSession& session, const std::vector<qint64>& uids)
{
    QHash<qint64, Stand> states;
    if (uids.empty())
        return states;
    for (const MailboxRow& row : session.fetch(uids, MailboxSession::Items::stand))
        states.insert(row.uid, Stand{row.flags.contains(seenFlag()), row.labels});
    return states;
}

} // namespace tavrin::mail::MailSorter
