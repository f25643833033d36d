#pragma once

// One session per piece of work: opened with the account's credentials, and logged out and
// closed however the work ends.

#include "MailKit/MailboxSession.h"

#include <exception>

namespace tavrin::mail {

template <typename Work>
decltype(auto) inSession(const SessionOpener& connect, const MailZugang& zugang, SessionMode mode,
                         const std::stop_token& stop, Work&& work)
{
    const std::unique_ptr<MailboxSession> session = connect(zugang, mode, stop);
    struct LogoutOnExit {
        MailboxSession& session;
        ~LogoutOnExit() { session.logout(); }
    } logoutOnExit{*session};
    return work(*session);
}

// The text of the exception being handled, for the per-account problem map.
inline QString currentErrorText()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace tavrin::mail
