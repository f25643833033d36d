#include "Tavrin/Platform/WakeListener.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

namespace {

// A connection of its own to the test's bus, as a second program on it.
QDBusConnection peer(const QString& name)
{
    return QDBusConnection::connectToBus(QString::fromLatin1(test::PrivateSessionBus::address()), name);
}

void announce(QDBusConnection& bus, bool sleeping)
{
    QDBusMessage signal = QDBusMessage::createSignal(WakeListener::path, WakeListener::interface,
                                                     QStringLiteral("PrepareForSleep"));
    signal << sleeping;
    QVERIFY(bus.send(signal));
}

} // namespace

class WakeListenerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::PrivateSessionBus::start(); }

    // Only the login manager's announcement of the wake counts, not that of the suspend, nor
    // one from another program.
    void saysWhenTheMachineWakes()
    {
        QDBusConnection login = peer(QStringLiteral("login manager"));
        QVERIFY(login.registerService(WakeListener::service));
        WakeListener listener(QDBusConnection::sessionBus());
        QSignalSpy woke(&listener, &WakeListener::woke);
        announce(login, true);
        announce(login, false);
        QTRY_COMPARE(woke.count(), 1);
        QDBusConnection other = peer(QStringLiteral("another program"));
        announce(other, false);
        announce(login, false); // behind the other one on the bus
        QTRY_COMPARE(woke.count(), 2);
        QVERIFY(tavrin::test::handleQueuedCalls(&listener));
        QCOMPARE(woke.count(), 2);
    }
};

TAVRIN_TEST(WakeListenerTest)
#include "WakeListenerTest.moc"
