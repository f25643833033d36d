/*
 * Brings up a keyring daemon on a private session bus, hands it its password and returns once its
 * service name has an owner. The bus comes first, since the daemon claims that name on it.
 * Stopping ends the daemon alone, and a separate scan of HOME looks for a secret's raw bytes.
 */
#include "tests/support/SecretServiceSession.h"

#include "tests/support/EventWaits.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"

#include <QDirIterator>
#include <QStandardPaths>
#include <QtTest>

namespace tavrin::test {

void SecretServiceSession::start()
{
    const QString busDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString keyringDaemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    // scripts/install-deps installs both: a machine without them is not set up.
    QVERIFY2(!busDaemon.isEmpty() && !keyringDaemon.isEmpty(),
             "dbus-daemon and gnome-keyring-daemon are missing: run scripts/install-deps");
    PrivateSessionBus::start();

    m_keyring.start(
        keyringDaemon,
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    QVERIFY(m_keyring.waitForStarted());
    m_keyring.write("throw-away");
    // The daemon reads the password up to the end of its input, so the unlock waits for this
    // close.
    m_keyring.closeWriteChannel();
    QTRY_VERIFY_WITH_TIMEOUT(PrivateSessionBus::hasOwner(QStringLiteral("org.freedesktop.secrets")), 10000);
}

void SecretServiceSession::stop()
{
    // Lets the destructor call this again after a test class has already stopped the daemon.
    if (m_keyring.state() == QProcess::NotRunning)
        return;
    m_keyring.terminate();
    if (!m_keyring.waitForFinished(5000))
        m_keyring.kill();
}

bool SecretServiceSession::homeHoldsInClear(const QByteArray& needle)
{
    // Without QDir::Hidden the scan would pass by folders such as .local and .config, where a
    // secret would most likely land.
    QDirIterator it(homeDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
            return true;
    }
    return false;
}

} // namespace tavrin::test
