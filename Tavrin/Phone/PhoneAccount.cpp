/*
 * Reads the account from the settings and opens its record store with the password from the
 * keychain.
 */
#include "Tavrin/Phone/PhoneAccount.h"

#include "Tavrin/Phone/WebDavRecordStore.h"

namespace tavrin {

std::optional<PhoneAccount> PhoneAccount::read(const Defaults& defaults)
{
    const QString address = defaults.value(addressKey).toString().trimmed();
    if (address.isEmpty())
        return std::nullopt;
    return PhoneAccount{QUrl(address, QUrl::StrictMode), defaults.value(userKey).toString()};
}

KeychainItem PhoneAccount::passwordItem() const
{
    // User u on host h is looked up as u@h; port and path do not count.
    return {QStringLiteral("Tavrin phone exchange"), user + QLatin1Char('@') + address.host()};
}

std::shared_ptr<RecordStore> PhoneAccount::open(Keychain& keychain) const
{
    // A missing password becomes an empty one.
    const KeychainLookup password = keychain.read(passwordItem());
    return std::make_shared<WebDavRecordStore>(address, user, QString::fromUtf8(password.value.value_or(QByteArray())));
}

} // namespace tavrin
