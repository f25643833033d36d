#include "tests/support/PrivateSessionBus.h"

#include "tests/support/HelperServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QtTest>

namespace tavrin::test {

namespace {

HelperServer* runningBus = nullptr;
QByteArray runningAddress;

} // namespace

void PrivateSessionBus::start()
{
    if (runningBus) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", runningAddress); // another test may have pointed it elsewhere
        return;
    }
    runningBus = new HelperServer(QStringLiteral("dbus-daemon"), daemonArguments(), 10000);
    const QByteArray address = runningBus->firstLine();
    QVERIFY2(address.startsWith("unix:"), qPrintable(runningBus->error()));
    runningAddress = address;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

QStringList PrivateSessionBus::daemonArguments()
{
    return {QStringLiteral("--config-file=") + busConfiguration(), QStringLiteral("--nofork"),
            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")};
}

// The session bus configuration without the machine's service folders: nothing the machine has
// installed (a notification daemon, a keyring, a portal) is started on a test's bus by a call to
// its name; a test starts each service it talks to itself.
// The bus listens on an abstract socket: its name is short whatever the temporary folder (a
// socket's path ends at 107 bytes, which nested test folders passed), and it leaves no file.
QString PrivateSessionBus::busConfiguration()
{
    static int made = 0;
    const QString socketName = QStringLiteral("tavrin-test-bus-%1-%2-%3")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(++made)
                                   .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    const QString path = QDir::temp().filePath(QStringLiteral("test-session-bus.conf"));
    const QString text = QStringLiteral(
                             "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <keep_umask/>\n"
                             "  <listen>unix:abstract=%1</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n")
                             .arg(socketName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write the test bus configuration %s", qPrintable(path));
    return path;
}

QByteArray PrivateSessionBus::address()
{
    return qgetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool PrivateSessionBus::hasOwner(const QString& name)
{
    const auto reply = runTool(QStringLiteral("dbus-send"),
                               {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + name});
    return reply && reply->contains("boolean true");
}

} // namespace tavrin::test
