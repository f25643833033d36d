#pragma once

// A D-Bus session bus and the real Secret Service on it (gnome-keyring's secrets component,
// unlocked with a throw-away password) for one program of its own, its keyring kept under that
// program's HOME: two programs of a test, like two computers, then each keep their own secrets.
// The program reaches it through busAddress() as its DBUS_SESSION_BUS_ADDRESS. Both daemons
// die with the test process and end when the object goes.

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <memory>

namespace tavrin::test {

class HelperServer;

class OwnSecretService final {
public:
    // Starts the bus and the keyring daemon for a program on `home`; error() says when not.
    explicit OwnSecretService(const QString& home);
    ~OwnSecretService();
    OwnSecretService(const OwnSecretService&) = delete;
    OwnSecretService& operator=(const OwnSecretService&) = delete;

    // Empty when the service runs; otherwise why not.
    const QString& error() const { return m_error; }
    QByteArray busAddress() const { return m_address; }

    // Keeps `secret` as the application's keychain keeps an item of `service` and `account`, so
    // that the program finds it there; false when the store refused.
    bool store(const QString& service, const QString& account, const QByteArray& secret) const;
    // The item as the store holds it, looked up from outside with secret-tool; empty when none.
    QByteArray lookup(const QString& service, const QString& account) const;

private:
    std::unique_ptr<HelperServer> m_bus;
    QProcess m_keyring;
    QByteArray m_address;
    QString m_error;
};

} // namespace tavrin::test
