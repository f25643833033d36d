#pragma once

// The platform's keychain through QtKeychain: the Secret Service (libsecret) on Linux, the
// Keychain on macOS. Its plain-file fallback is never used: a missing store is an error.
// The jobs run on the process's one keychain thread (common/KeychainJob.h) while the caller
// waits for the answer.

#include "Tavrin/Platform/Keychain.h"

#include <chrono>

namespace tavrin {

class SecretServiceKeychain : public Keychain {
public:
    // `patience`: how long a call waits for the store (it may be showing an unlock prompt).
    explicit SecretServiceKeychain(std::chrono::milliseconds patience = std::chrono::seconds(120));

    KeychainLookup read(const KeychainItem& item) override;
    KeychainResult write(const KeychainItem& item, const QByteArray& value) override;
    KeychainResult remove(const KeychainItem& item) override;

private:
    std::chrono::milliseconds m_patience;
};

} // namespace tavrin
