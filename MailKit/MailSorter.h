#pragma once

// Sorting of routine Inbox mail: the sender service history that a plan consults, a sort run
// that labels, marks read and moves the ticked rows under a limit, and the undo of a run. Every
// mail is logged before it changes and every change is confirmed by reading the mailbox again.

#include "MailKit/MailPlanZeile.h"
#include "MailKit/MailProfile.h"
#include "MailKit/MailVerlaufszeile.h"
#include "MailKit/MailboxSession.h"
#include "MailKit/SortLog.h"

#include <QMap>

#include <stop_token>

namespace tavrin::mail::MailSorter {

// Most mails one run may move, over all accounts together.
constexpr int grenze = 100;
// Days of Inbox mail a plan looks at.
constexpr int einsortierTage = 30;
// Days of sender history.
constexpr int dienstFensterTage = 365;

// What each unread service sender of the headers sent in the last 365 days, read in one
// read-only session of its own. Any failure ends the whole call after logging out.
SenderVerlauf dienstVerlauf(const MailZugang& zugang, const std::vector<MailKopf>& koepfe, const MailProfile& profile,
                            const SessionOpener& connect, const std::stop_token& stop = {});

} // namespace tavrin::mail::MailSorter
