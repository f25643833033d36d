#pragma once

// Where this computer meets the phone: the address of the WebDAV folder of the records and the
// user name, kept as settings, with the password in the keychain. Without an address the
// exchange stays off.

#include "Tavrin/Phone/RecordStore.h"
#include "Tavrin/Platform/Keychain.h"
#include "common/Defaults.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace tavrin {

struct PhoneAccount {
    QUrl address;
    QString user;

    static inline const QString addressKey = QStringLiteral("zurufCloudAddress");
    static inline const QString userKey = QStringLiteral("zurufCloudUser");

    // Nothing when no address is set.
    static std::optional<PhoneAccount> read(const Defaults& defaults);
    KeychainItem passwordItem() const;
    // The record store of the account, with its password from `keychain`; blocks. Throws
    // RecordStoreError for an address that may not be used.
    std::shared_ptr<RecordStore> open(Keychain& keychain) const;
};

} // namespace tavrin
