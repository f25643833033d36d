/*
 * Scans the mails for lookups and for the next free UID, which lies above all All Mail and Trash
 * UIDs, or is 1 without mails.
 */
#include "tests/support/FakeGmailState.h"

namespace tavrin::mail {

qint64 FakeGmailState::nextUid() const
{
    qint64 highest = 0;
    for (const auto& mail : mails)
        highest = std::max({highest, mail.uid, mail.trashUid});
    return highest + 1;
}

const FakeGmailMail* FakeGmailState::mail(qint64 uid) const
{
    for (const auto& candidate : mails)
        if (candidate.uid == uid && !candidate.inTrash)
            return &candidate;
    return nullptr;
}

} // namespace tavrin::mail
