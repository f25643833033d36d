/*
 * Builds the sort plan for one account in three steps: read the Inbox headers, fetch the history
 * of the senders that need it, and let planen decide without a connection. The second overload
 * supplies the IMAP reader and opener.
 */
#include "MailKit/ImapMailboxSession.h"
#include "MailKit/MailSorter.h"
#include "MailKit/SessionScope.h"
#include "MailKit/SortPlanner.h"

namespace tavrin::mail::MailSorter {

std::vector<MailPlanZeile> plan(const MailZugang& zugang, const MailProfile& profile, const QSet<QString>& schon,
                                int tage, const InboxLeser& lesen, const SessionOpener& connect,
                                const std::stop_token& stop)
{
    // inSession logs out and closes this session before returning, so the history step below opens
    // its own session after this one has ended.
    const std::vector<MailKopf> koepfe = inSession(
        connect, zugang, SessionMode::nurLesen, stop,
        [&](MailboxSession& session) { return lesen(session, zugang, profile, tage); });
    const SenderHistory frueher = dienstVerlauf(zugang, koepfe, profile, connect, stop);
    // The empty set means no mail is held back by id at this stage.
    return planen(koepfe, frueher, schon, {}, profile);
}

std::vector<MailPlanZeile> plan(const MailZugang& zugang, const MailProfile& profile, const QSet<QString>& schon,
                                int tage, const ImapTransportFactory& connect, const std::stop_token& stop)
{
    return plan(zugang, profile, schon, tage, ImapMailboxSession::inboxLeser(), ImapMailboxSession::opener(connect),
                stop);
}

} // namespace tavrin::mail::MailSorter
