#pragma once

// One unit of mail work as one IMAP session: a fresh transport from the caller's factory, a
// client in the narrowest mode the work needs, login, the work, and always the logout, also
// after a failure, which is then passed on unchanged.

#include "MailKit/ImapClient.h"
#include "MailKit/ImapTransport.h"
#include "MailKit/MailZugang.h"

#include <stop_token>

namespace tavrin::mail {

template <typename Body>
auto withImapSession(const ImapTransportFactory& connect, const MailZugang& zugang, ImapMode mode, std::stop_token stop,
                     Body&& body)
{
    ImapClient client(connect(), mode, std::move(stop));
    try {
        client.connect(zugang);
        if constexpr (std::is_void_v<decltype(body(client))>) {
            body(client);
            client.logout();
        } else {
            auto result = body(client);
            client.logout();
            return result;
        }
    } catch (...) {
        client.logout();
        throw;
    }
}

} // namespace tavrin::mail
