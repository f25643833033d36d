#pragma once

// Sorting of routine Inbox mail: the sender service history that a plan consults, a sort run
// that labels, marks read and moves the ticked rows under a limit, and the undo of a run. Every
// mail is logged before it changes and every change is confirmed by reading the mailbox again.

#include "MailKit/AccountRows.h"
#include "MailKit/ImapTransport.h"
#include "MailKit/MailPlanZeile.h"
#include "MailKit/MailProfile.h"
#include "MailKit/MailVerlaufszeile.h"
#include "MailKit/MailboxSession.h"
#include "MailKit/SortErgebnis.h"
#include "MailKit/SortLog.h"
#include "MailKit/SortZurueckErgebnis.h"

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
SenderHistory dienstVerlauf(const MailZugang& zugang, const std::vector<MailKopf>& koepfe, const MailProfile& profile,
                            const SessionOpener& connect, const std::stop_token& stop = {});

// Reads an account's Inbox headers of the last `tage` days on an open read-only session, as
// the mail reader does for the overview.
using InboxLeser = std::function<std::vector<MailKopf>(MailboxSession& session, const MailZugang& zugang,
                                                       const MailProfile& profile, int tage)>;

// The dry run for one account: its unread Inbox mails with the kind each would move into, or the
// reason it stays. Reads the Inbox in one session and the sender history in another; any
// failure is thrown, there is no partial plan.
std::vector<MailPlanZeile> plan(const MailZugang& zugang, const MailProfile& profile, const QSet<QString>& schon,
                                int tage, const InboxLeser& lesen, const SessionOpener& connect,
                                const std::stop_token& stop = {});
// The same over the guarded IMAP client on the transports that `connect` makes, the Inbox read
// as the mail reader reads it for the overview.
std::vector<MailPlanZeile> plan(const MailZugang& zugang, const MailProfile& profile, const QSet<QString>& schon,
                                int tage, const ImapTransportFactory& connect, const std::stop_token& stop = {});

// Labels, marks read and takes out of the Inbox every row with a kind and an unread header,
// account by account; each group is logged before it changes and confirmed afterwards. Throws
// ImapError blocked ("more than 100 mails in one run") above `grenze` rows, before anything is
// connected or written; every other failure is reported per account in the result.
Ergebnis einsortieren(const std::vector<AccountRows>& paare, const SortLog& log, const QString& lauf,
                      const SessionOpener& connect, const std::stop_token& stop = {});

// Takes a run back: every mail that still carries the run's label returns to the Inbox unread
// and loses the label; the run gets its undo marker only when everything went through. A run
// without sort lines is refused without a connection and without a marker. Throws only when
// the marker cannot be written.
ZurueckErgebnis zurueck(const QString& lauf, const SortLog& log, const std::vector<MailZugang>& zugaenge,
                        const SessionOpener& connect, const std::stop_token& stop = {});

} // namespace tavrin::mail::MailSorter
