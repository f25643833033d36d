#pragma once

// The kit's secret records as generic passwords of the user's keyring (service "QuillonKit",
// account the storage key), through QtKeychain: the Secret Service on Linux, the Keychain on
// macOS. Its plain-file fallback is never used: a missing store is an error.

#include "QuillonKit/Storage/KitCredentials.h"

#include <chrono>

namespace tavrin::quillon {

class SecretServiceCredentials final : public KitCredentials {
public:
    // `patience`: how long a call waits for the store (it may be showing an unlock prompt).
    explicit SecretServiceCredentials(std::chrono::milliseconds patience = std::chrono::seconds(120));

    std::optional<QByteArray> read(const QString& account) override;
    void write(const QString& account, const QByteArray& secret) override;
    void remove(const QString& account) override;

    static QString serviceName();

private:
    std::chrono::milliseconds m_patience;
};

} // namespace tavrin::quillon
