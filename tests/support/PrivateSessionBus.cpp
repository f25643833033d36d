#include "tests/support/PrivateSessionBus.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>

namespace tavrin::test {

namespace {

QProcess* runningBus = nullptr;
QByteArray runningAddress;

} // namespace

void PrivateSessionBus::start()
{
    if (runningBus) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", runningAddress); // another test may have pointed it elsewhere
        return;
    }
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    QVERIFY2(!daemon.isEmpty(), "dbus-daemon is missing: run scripts/install-deps");
    runningBus = new QProcess;
    runningBus->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    runningBus->start(daemon, {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    QVERIFY(runningBus->waitForStarted());
    QVERIFY(runningBus->waitForReadyRead(10000));
    const QByteArray address = runningBus->readLine().trimmed();
    QVERIFY(address.startsWith("unix:"));
    runningAddress = address;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

QByteArray PrivateSessionBus::address()
{
    return qgetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool PrivateSessionBus::hasOwner(const QString& name)
{
    QProcess probe;
    probe.start("dbus-send",
                {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                 "org.freedesktop.DBus.NameHasOwner", "string:" + name});
    probe.waitForFinished(5000);
    return probe.readAllStandardOutput().contains("boolean true");
}

} // namespace tavrin::test
