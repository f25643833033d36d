/*
 * Gives mail tests the credentials and network transports to reach a fake Gmail server on this
 * machine, and counts the commands it received.
 */
#include "tests/MailKit/FakeGmailAccess.h"

#include "MailKit/ImapNetworkTransport.h"

namespace tavrin::mail {

MailZugang zugangFor(const FakeGmailState& state, const QString& konto)
{
    return {konto, state.user, state.password};
}

std::unique_ptr<ImapTransport> transportTo(const FakeGmailServer& server, std::chrono::milliseconds timeout)
{
    ImapNetworkTransport::Endpoint endpoint;
    endpoint.host = QStringLiteral("localhost");
    endpoint.port = server.port();
    endpoint.extraAuthorities = FakeGmailServer::authority();
    return std::make_unique<ImapNetworkTransport>(timeout, endpoint);
}

ImapTransportFactory transportsTo(const FakeGmailServer& server, std::chrono::milliseconds timeout)
{
    // The factory keeps only a reference, so the server must outlive it; each call builds a new
    // transport and reads the port again.
    return [&server, timeout] { return transportTo(server, timeout); };
}

qsizetype countOf(const QList<QByteArray>& commands, const QByteArray& verb)
{
    // The spaces on both sides match the verb as a whole word: "STORE" counts in "a1 UID STORE 5",
    // but not as the last word of a command.
    return std::count_if(commands.begin(), commands.end(),
                         [&](const QByteArray& command) { return command.contains(QByteArray(" " + verb + " ")); });
}

} // namespace tavrin::mail
