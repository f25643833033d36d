#pragma once

// How the mail tests reach the fake Gmail server: its account's credentials and transports
// that trust its throwaway CA.

#include "MailKit/ImapError.h"
#include "MailKit/ImapTransport.h"
#include "MailKit/MailZugang.h"
#include "tests/support/FakeGmailServer.h"

#include <chrono>
#include <memory>

namespace tavrin::mail {

MailZugang zugangFor(const FakeGmailState& state, const QString& konto = QStringLiteral("privat"));

std::unique_ptr<ImapTransport> transportTo(const FakeGmailServer& server,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(5));

ImapTransportFactory transportsTo(const FakeGmailServer& server,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(5));

// How many of the received commands carry the verb ("STORE", "FETCH", …).
qsizetype countOf(const QList<QByteArray>& commands, const QByteArray& verb);

// The ImapError the call throws; the test dies when it throws none.
template <typename Call>
ImapError imapErrorOf(Call call)
{
    try {
        call();
    } catch (const ImapError& error) {
        return error;
    }
    qFatal("no ImapError was thrown");
}

} // namespace tavrin::mail
