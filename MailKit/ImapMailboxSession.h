#pragma once

// The sorter's and the sender history's view of one IMAP session, carried by the real client:
// a fresh transport from the factory, login, the operations through the command guard of the
// session's mode, and the logout.

#include "MailKit/ImapClient.h"
#include "MailKit/ImapTransport.h"
#include "MailKit/MailSorter.h"
#include "MailKit/MailboxSession.h"

namespace tavrin::mail {

class ImapMailboxSession final : public MailboxSession {
public:
    // Logs in; a failure closes the transport and is thrown.
    ImapMailboxSession(const ImapTransportFactory& connect, const MailZugang& zugang, SessionMode mode,
                       std::stop_token stop);

    // Sessions over the transports that `connect` makes.
    static SessionOpener opener(ImapTransportFactory connect);
    // The sort plan's Inbox read: the account's Inbox headers as the mail reader reads them for
    // the overview, on the client of a session that `opener` made.
    static MailSorter::InboxLeser inboxLeser();

    void alleOeffnen() override;
    QStringList alleSchreibbarOeffnen() override;
    std::vector<qint64> treffer(const QString& suche) override;
    std::vector<MailboxRow> fetch(const std::vector<qint64>& uids, Items items) override;
    void store(const std::vector<qint64>& uids, const QString& operation, const QStringList& values) override;
    void labelAnlegen(const QString& name) override;
    void logout() noexcept override;

private:
    ImapClient m_client;
};

} // namespace tavrin::mail
