/*
 * Adapts the IMAP client to the session interface that sorting and the sender history use. The
 * constructor takes a transport from the factory, fixes the command mode and logs in, so a
 * constructed session is ready for use. The operations then hand over to the client and convert
 * between its Qt types and the interface's standard ones. `opener` packs construction into a
 * function, and `inboxLeser` reaches through the interface to the client inside.
 */
#include "MailKit/ImapMailboxSession.h"
#include "MailKit/MailReader.h"

#include <stdexcept>

namespace tavrin::mail {

namespace {

using Item = ImapClient::Item;
using Kind = ImapClient::Item::Kind;

constexpr qsizetype kPiece = 500;

// Read-only is the fallback as well: a value without a case of its own gains no writing rights.
ImapMode modeFor(SessionMode mode)
{
    switch (mode) {
    case SessionMode::einsortieren:
        return ImapMode::sort(SortierModus::Einsortieren);
    case SessionMode::zurueck:
        return ImapMode::sort(SortierModus::Zurueck);
    case SessionMode::nurLesen:
        break;
    }
    return ImapMode::nurLesen();
}

QList<qint64> toList(const std::vector<qint64>& uids)
{
    return QList<qint64>(uids.begin(), uids.end());
}

} // namespace

// If the login throws, no session object exists for the caller to log out, so this happens here
// before the same exception goes on.
ImapMailboxSession::ImapMailboxSession(const ImapTransportFactory& connect, const MailZugang& zugang, SessionMode mode,
                                       std::stop_token stop)
    : m_client(connect(), modeFor(mode), std::move(stop))
{
    try {
        m_client.connect(zugang);
    } catch (...) {
        m_client.logout();
        throw;
    }
}

// The closure keeps the factory and calls it for each session, so no two sessions share a
// transport by way of this code.
SessionOpener ImapMailboxSession::opener(ImapTransportFactory connect)
{
    return [connect = std::move(connect)](const MailZugang& zugang, SessionMode mode, const std::stop_token& stop) {
        return std::make_unique<ImapMailboxSession>(connect, zugang, mode, stop);
    };
}

MailSorter::InboxLeser ImapMailboxSession::inboxLeser()
{
    return [](MailboxSession& session, const MailZugang& zugang, const MailProfile& profile, int tage) {
        // The reader needs the real client, so a session of another class is a programming error
        // and throws instead of giving an empty Inbox.
        auto* imap = dynamic_cast<ImapMailboxSession*>(&session);
        if (!imap)
            throw std::logic_error("the Inbox is read only over an IMAP session");
        const KontoStand stand = MailReader::kontoLesen(imap->m_client, zugang.konto, profile, tage);
        return std::vector<MailKopf>(stand.koepfe.begin(), stand.koepfe.end());
    };
}

void ImapMailboxSession::alleOeffnen()
{
    m_client.alleOeffnen();
}

QStringList ImapMailboxSession::alleSchreibbarOeffnen()
{
    QStringList names;
    for (const ImapMailbox& mailbox : m_client.alleSchreibbarOeffnen())
        names.append(mailbox.path);
    return names;
}

std::vector<qint64> ImapMailboxSession::treffer(const QString& suche)
{
    const QList<qint64> uids = m_client.treffer(suche);
    return std::vector<qint64>(uids.begin(), uids.end());
}

// The UID is asked for in both cases, as it ties a row to its mail. Fields outside the chosen
// items normally keep their defaults: without an envelope the subject stays empty. Flags come from
// a set, so their order means nothing.
std::vector<MailboxRow> ImapMailboxSession::fetch(const std::vector<qint64>& uids, Items items)
{
    const QList<Item> wanted = items == Items::verlauf
        ? QList<Item>{Item::of(Kind::Uid), Item::of(Kind::Envelope), Item::of(Kind::InternalDate)}
        : QList<Item>{Item::of(Kind::Uid), Item::of(Kind::Flags), Item::of(Kind::Labels)};
    std::vector<MailboxRow> rows;
    for (const ImapFetchRow& row : m_client.fetch(toList(uids), wanted, kPiece)) {
        MailboxRow result;
        result.uid = row.uid;
        result.flags = QStringList(row.flags.begin(), row.flags.end());
        result.labels = row.labels;
        result.internalDate = row.internalDate;
        if (row.envelope)
            result.subject = row.envelope->subject;
        rows.push_back(std::move(result));
    }
    return rows;
}

void ImapMailboxSession::store(const std::vector<qint64>& uids, const QString& operation, const QStringList& values)
{
    m_client.store(toList(uids), operation, values);
}

void ImapMailboxSession::labelAnlegen(const QString& name)
{
    m_client.labelAnlegen(name);
}

void ImapMailboxSession::logout() noexcept
{
    m_client.logout();
}

} // namespace tavrin::mail
