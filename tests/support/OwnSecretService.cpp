/*
 * Runs a session bus and a keyring daemon on it, and stores and looks up secrets there through
 * secret-tool. The constructor works in a fixed order: the bus must print its address before the
 * keyring gets it in its environment, and the password is handed over before the bus is asked for
 * the Secret Service's name. The first step that fails leaves its reason in m_error and ends the
 * constructor. store and lookup use the same address and the same attributes, so that lookup finds
 * what store kept.
 */
#include "tests/support/OwnSecretService.h"

#include "tests/support/HelperServer.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace tavrin::test {

namespace {

// The keychain layer names an item by these attributes and keeps its bytes in Base64.
QStringList itemAttributes(const QString& service, const QString& account)
{
    return {QStringLiteral("server"), service, QStringLiteral("user"), account};
}

} // namespace

OwnSecretService::OwnSecretService(const QString& home)
{
    const QString keyringDaemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (keyringDaemon.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty()) {
        m_error = QStringLiteral("gnome-keyring-daemon or secret-tool is missing: run scripts/install-deps");
        return;
    }
    m_bus = std::make_unique<HelperServer>(QStringLiteral("dbus-daemon"), PrivateSessionBus::daemonArguments(), 10000);
    m_address = m_bus->firstLine();
    if (!m_address.startsWith("unix:")) {
        m_error = QStringLiteral("no session bus: ") + m_bus->error();
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The data and runtime folders are set as well as HOME, since values inherited from the test
    // would otherwise win over it.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/.runtime"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(m_address));
    QDir().mkpath(home + QStringLiteral("/.runtime"));
    m_keyring.setProcessEnvironment(environment);
    m_keyring.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_keyring.start(
        keyringDaemon,
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted()) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
        return;
    }
    m_keyring.write("throw-away");
    m_keyring.waitForBytesWritten(5000); // no event loop runs here to hand the password over
    // The password has no line end, so closing the input is what marks its end.
    m_keyring.closeWriteChannel();
    const QString bus = QStringLiteral("--bus=") + QString::fromUtf8(m_address);
    const QDeadlineTimer deadline(10000);
    // A started daemon may not have claimed its name yet, so the bus is asked again after a pause
    // of 100 ms. The deadline is checked after the question, so at least one is asked.
    for (;;) {
        const auto reply = runTool(QStringLiteral("dbus-send"),
                                   {bus, QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                                    QStringLiteral("/org/freedesktop/DBus"),
                                    QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                                    QStringLiteral("string:org.freedesktop.secrets")});
        if (reply && reply->contains("boolean true"))
            return;
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("the Secret Service did not come up on the program's bus: ")
                + QString::fromUtf8(m_keyring.readAllStandardError() + m_keyring.readAllStandardOutput());
            return;
        }
        QThread::msleep(100);
    }
}

OwnSecretService::~OwnSecretService()
{
    // This runs before the members are destroyed, so the keyring is told to end while its bus
    // object still exists.
    if (m_keyring.state() != QProcess::NotRunning) {
        m_keyring.terminate();
        if (!m_keyring.waitForFinished(5000))
            m_keyring.kill();
    }
}

// Bash takes $0 as "bash", $1 as the Base64 text, $2 as the address and $3 as the label; the
// attribute pairs start at $4. The hex bytes 61 00 62 travel as YQBi, so a zero byte cannot cut
// the argument short. The pipeline's status is that of secret-tool, its last command.
bool OwnSecretService::store(const QString& service, const QString& account, const QByteArray& secret) const
{
    // secret-tool reads the secret from its standard input; the shell hands it over.
    QStringList arguments{
        QStringLiteral("-c"),
        QStringLiteral(R"(printf %s "$1" | DBUS_SESSION_BUS_ADDRESS="$2" secret-tool store --label="$3" "${@:4}")"),
        QStringLiteral("bash"),
        QString::fromLatin1(secret.toBase64()),
        QString::fromUtf8(m_address),
        service};
    arguments << itemAttributes(service, account) << QStringLiteral("type") << QStringLiteral("base64");
    return runTool(QStringLiteral("bash"), arguments).has_value();
}

QByteArray OwnSecretService::lookup(const QString& service, const QString& account) const
{
    const auto found = runTool(QStringLiteral("env"),
                               QStringList{QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + QString::fromUtf8(m_address),
                                           QStringLiteral("secret-tool"), QStringLiteral("lookup")}
                                   + itemAttributes(service, account));
    // A failed lookup and an empty secret both give an empty array.
    return found ? QByteArray::fromBase64(found->trimmed()) : QByteArray();
}

} // namespace tavrin::test
