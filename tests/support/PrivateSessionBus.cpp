#include "tests/support/PrivateSessionBus.h"

#include "tests/support/HelperServer.h"

#include <QDir>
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
    return {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
            QStringLiteral("--print-address=1"), QStringLiteral("--address=unix:tmpdir=") + QDir::tempPath()};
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
