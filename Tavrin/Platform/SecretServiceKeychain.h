#pragma once

// The platform's keychain through QtKeychain: the Secret Service (libsecret) on Linux, the
// Keychain on macOS. Its plain-file fallback is never used: a missing store is an error.
// QtKeychain's jobs need an event loop and must all live on one thread for the life of the
// process (its job queue is a process-wide object), so they run on one keychain thread while
// the caller waits for the answer.

#include "Tavrin/Platform/Keychain.h"

#include <chrono>
#include <functional>

namespace QKeychain {
class Job;
}

namespace tavrin {

class SecretServiceKeychain : public Keychain {
public:
    // `patience`: how long a call waits for the store (it may be showing an unlock prompt).
    explicit SecretServiceKeychain(std::chrono::milliseconds patience = std::chrono::seconds(120));

    KeychainLookup read(const KeychainItem& item) override;
    KeychainResult write(const KeychainItem& item, const QByteArray& value) override;
    KeychainResult remove(const KeychainItem& item) override;

private:
    struct Outcome {
        int error = 0; // QKeychain::Error
        QString errorText;
        QByteArray data;
        bool finished = false;
    };
    // Creates the job on the keychain thread, starts it and waits for its end.
    Outcome run(const std::function<QKeychain::Job*()>& makeJob);

    std::chrono::milliseconds m_patience;
};

} // namespace tavrin
