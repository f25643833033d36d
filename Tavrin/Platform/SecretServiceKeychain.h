#pragma once

// The platform's keychain through QtKeychain: the Secret Service (libsecret) on Linux, the
// Keychain on macOS. Its plain-file fallback is never used: a missing store is an error.
// QtKeychain's jobs need an event loop and must all live on one thread, so they run on a
// thread of their own while the caller waits for the answer.

#include "Tavrin/Platform/Keychain.h"

#include <QThread>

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
    ~SecretServiceKeychain() override;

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
    QThread m_thread;
    QObject* m_context = nullptr; // lives on m_thread
};

} // namespace tavrin
