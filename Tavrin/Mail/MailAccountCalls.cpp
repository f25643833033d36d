/*
 * Turns the current settings into account lists, adds passwords on the I/O pool and runs one call
 * per account there. Callers get access data from zugaenge() and pass it to eachAccount(), or use
 * accessFor() for a single account. Settings are fetched through a function on each use, so a
 * change takes effect with the next call.
 */
#include "Tavrin/Mail/MailAccountCalls.h"

#include "MailKit/ImapError.h"
#include "Tavrin/Mail/MailProblemText.h"
#include "common/Concurrently.h"
#include "common/RunOnIoPool.h"

namespace tavrin {

using mail::MailZugang;

MailAccountCalls::MailAccountCalls(const MailStoreSetup& setup, Settings settings, Clock now, std::stop_token stop)
    : m_setup(setup), m_settings(std::move(settings)), m_now(std::move(now)), m_stop(std::move(stop))
{
}

// account(), profile() and accessFor() build on this list, so switching mail off hides the
// accounts from them too.
std::vector<MailSettings::Account> MailAccountCalls::accounts() const
{
    const MailSettings& current = settings();
    return current.enabled ? current.accounts : std::vector<MailSettings::Account>{};
}

std::optional<MailSettings::Account> MailAccountCalls::account(const QString& konto) const
{
    for (const MailSettings::Account& candidate : accounts())
        if (candidate.konto == konto)
            return candidate;
    return std::nullopt;
}

mail::MailProfile MailAccountCalls::profile() const
{
    QStringList addresses;
    for (const MailSettings::Account& each : accounts())
        addresses << each.address;
    return mail::MailProfile::fromAccounts(addresses);
}

QCoro::Task<std::vector<MailZugang>> MailAccountCalls::zugaenge(std::vector<MailSettings::Account> accounts) const
{
    // The pool's work gets its own copies. An account without a readable password is skipped, so
    // three accounts can yield two entries; match them by konto, not by index.
    const std::function<std::vector<MailZugang>()> reading = [accounts, password = m_setup.password] {
        std::vector<MailZugang> found;
        for (const MailSettings::Account& each : accounts)
            if (const std::optional<QString> pass = password(each.konto))
                found.push_back({each.konto, each.address, *pass});
        return found;
    };
    co_return co_await runOnIoPool(reading);
}

QCoro::Task<std::vector<MailAccountOutcome>> MailAccountCalls::eachAccount(std::vector<MailZugang> access,
                                                                           AccountCall call) const
{
    const std::function<std::vector<MailAccountOutcome>()> running =
        [access = std::move(access), call = std::move(call), connect = m_setup.connect, stop = m_stop] {
            std::vector<std::function<MailAccountOutcome()>> jobs;
            // The jobs refer to the outer closure, which lives until concurrently() has returned
            // the outcomes. They share one call object, so it must bear being run for several
            // accounts at once.
            for (const MailZugang& zugang : access)
                jobs.emplace_back([&zugang, &call, &connect, stop]() -> MailAccountOutcome {
                    MailAccountOutcome outcome{zugang.konto, {}, {}, {}, {}, false};
                    try {
                        call(outcome, zugang, connect, stop);
                    } catch (...) {
                        // Returns a fresh outcome, so nothing half filled gets out, and one
                        // account's failure leaves the others' results intact.
                        return {zugang.konto, {}, {}, {}, MailProblemText::plain(std::current_exception()), false};
                    }
                    return outcome;
                });
            return concurrently(std::move(jobs));
        };
    co_return co_await runOnIoPool(running);
}

QCoro::Task<MailZugang> MailAccountCalls::accessFor(QString konto) const
{
    // Tested before the account lookup and the password, so a blocked instance never reads the
    // keyring here.
    if (!m_setup.networkAllowed)
        throw mail::ImapError::blocked(QStringLiteral("network in a test instance"));
    const auto known = account(konto);
    if (!known)
        throw mail::ImapError::notFound();
    std::vector<MailSettings::Account> one{*known};
    const std::vector<MailZugang> access = co_await zugaenge(std::move(one));
    if (access.empty())
        throw mail::ImapError::notFound();
    co_return access.front();
}

} // namespace tavrin
