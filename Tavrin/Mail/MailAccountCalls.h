#pragma once

// How the mail slice and its parts reach the accounts: the mail settings as they are now, the
// accounts' access data from the keyring, and a call run for every account side by side on the
// I/O pool. The slice owns one and hands it to its parts; a test hands in its own settings.

#include "MailKit/MailProfile.h"
#include "MailKit/MailZugang.h"
#include "Tavrin/Mail/MailAccountOutcome.h"
#include "Tavrin/Mail/MailSettings.h"
#include "Tavrin/Mail/MailStoreSetup.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

namespace mailStoreParts {

inline const QString testInstanceText = QStringLiteral("A test instance never reaches a real account.");

} // namespace mailStoreParts

class MailAccountCalls final {
public:
    // The configuration's mail block as it is now.
    using Settings = std::function<const MailSettings&()>;
    // The slice's moment: the store's clock.
    using Clock = std::function<QDateTime()>;
    // Fills one account's outcome; what it throws becomes the account's problem.
    using AccountCall = std::function<void(MailAccountOutcome&, const mail::MailZugang&,
                                           const mail::ImapTransportFactory&, std::stop_token)>;

    // `setup` is kept by reference and must outlive this.
    MailAccountCalls(const MailStoreSetup& setup, Settings settings, Clock now, std::stop_token stop);
    MailAccountCalls(const MailAccountCalls&) = delete;
    MailAccountCalls& operator=(const MailAccountCalls&) = delete;

    const MailStoreSetup& setup() const { return m_setup; }
    std::stop_token stop() const { return m_stop; }
    const MailSettings& settings() const { return m_settings(); }
    QDateTime now() const { return m_now(); }
    // The configured accounts while mail is on; none while it is off.
    std::vector<MailSettings::Account> accounts() const;
    std::optional<MailSettings::Account> account(const QString& konto) const;
    mail::MailProfile profile() const;

    // The access data of the accounts whose password can be read, in account order.
    QCoro::Task<std::vector<mail::MailZugang>> zugaenge(std::vector<MailSettings::Account> accounts) const;
    // Runs the call for every account side by side on the I/O pool, in account order.
    QCoro::Task<std::vector<MailAccountOutcome>> eachAccount(std::vector<mail::MailZugang> access,
                                                             AccountCall call) const;
    // The account's access for a network call; ImapError blocked in a test instance, notFound
    // for an unknown account or one without password.
    QCoro::Task<mail::MailZugang> accessFor(QString konto) const;

private:
    const MailStoreSetup& m_setup;
    Settings m_settings;
    Clock m_now;
    std::stop_token m_stop;
};

} // namespace tavrin
