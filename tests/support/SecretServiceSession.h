#pragma once

// The real Secret Service for a test: a private D-Bus session with gnome-keyring's secrets
// component, unlocked with a throw-away password, all under the test's HOME. Made in a test
// class's initTestCase, ended in its cleanupTestCase.

#include <QProcess>

namespace tavrin::test {

class SecretServiceSession final {
public:
    SecretServiceSession() = default;
    ~SecretServiceSession() { stop(); }
    SecretServiceSession(const SecretServiceSession&) = delete;
    SecretServiceSession& operator=(const SecretServiceSession&) = delete;

    // Fails the test when the daemons are missing or the service does not come up.
    void start();
    void stop();

    // True when some file below HOME holds `needle` in clear (a plain-file fallback would).
    static bool homeHoldsInClear(const QByteArray& needle);

private:
    QProcess m_keyring;
};

} // namespace tavrin::test
