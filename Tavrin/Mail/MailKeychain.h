#pragma once

// The app passwords of the Gmail accounts: one generic password per account in the platform's
// keychain, named by the service "<bundle identifier>.mail" and the account key. Only a key of
// the form the application makes (four lower-case hexadecimal digits) names an item, so a
// damaged configuration can never reach another program's item. Every call blocks: run them
// on the I/O pool. Passwords and keychain errors are never logged.

#include "Tavrin/Platform/Keychain.h"

#include <QString>

#include <optional>

namespace tavrin::MailKeychain {

// "<bundle>.mail"; without a bundle identifier "<release identifier>.unbundled.mail".
QString service(const std::optional<QString>& bundle);

// The item of the running process for the key; absent for a key that is not a plain one.
std::optional<KeychainItem> item(const QString& konto);

// The password, or absent when there is none, the keychain fails or its bytes are no UTF-8.
std::optional<QString> read(const QString& konto);
// Replaces the item; true exactly when the keychain took the password.
bool write(const QString& password, const QString& konto);
// Deletes the item; a missing item and a failure are both ignored.
void remove(const QString& konto);

} // namespace tavrin::MailKeychain
