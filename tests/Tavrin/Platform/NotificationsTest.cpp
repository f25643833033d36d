#include "Tavrin/Platform/FreedesktopNotifications.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestRegistry.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>

using namespace tavrin;

namespace {

const QString service = "org.freedesktop.Notifications";
const QString path = "/org/freedesktop/Notifications";

struct Delivery {
    bool done = false;
    bool ok = false;
    quint32 id = 0;
    QString error;
};

NotificationCenter::Delivered recordInto(Delivery& delivery)
{
    return [&delivery](Result<quint32> result) {
        delivery.done = true;
        delivery.ok = result.ok();
        delivery.id = result.ok() ? result.value() : 0;
        delivery.error = result.error();
    };
}

// GetMethodCalls hands each argument back wrapped in a variant.
QVariant unwrapped(const QVariant& value)
{
    if (value.canConvert<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

QStringList strings(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>()) {
        QStringList list;
        value.value<QDBusArgument>() >> list;
        return list;
    }
    return value.toStringList();
}

} // namespace

// The desktop's notification service stood in by python-dbusmock on a private session bus.
class NotificationsTest : public QObject {
    Q_OBJECT
    QProcess* m_mock = nullptr;

private Q_SLOTS:
    void initTestCase() { test::PrivateSessionBus::start(); }
    void cleanupTestCase()
    {
        if (m_mock) {
            m_mock->kill();
            m_mock->waitForFinished(5000);
            delete m_mock;
        }
    }

    void withoutAServiceTheFailureIsReported()
    {
        FreedesktopNotifications notifications("Tavrin");
        Delivery delivery;
        notifications.post({"Title", "Body", {}}, recordInto(delivery));
        QTRY_VERIFY(delivery.done);
        QVERIFY(!delivery.ok);
        QVERIFY(!delivery.error.isEmpty());
    }

    void postsWithActionsAndHandsBackThePressedOne()
    {
        startMock();
        FreedesktopNotifications notifications("Tavrin");
        QSignalSpy pressed(&notifications, &NotificationCenter::actionInvoked);
        Delivery delivery;
        notifications.post({"💎 A gem", "Worth a look", {{"open", "Open"}, {"later", "Later"}}}, recordInto(delivery));
        QTRY_VERIFY(delivery.done);
        QVERIFY2(delivery.ok, qPrintable(delivery.error));

        // What the service received.
        QDBusInterface mock(service, path, "org.freedesktop.DBus.Mock");
        const QDBusMessage calls = mock.call("GetMethodCalls", "Notify");
        QCOMPARE(calls.type(), QDBusMessage::ReplyMessage);
        const QDBusArgument list = calls.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        QVERIFY(!list.atEnd());
        list.beginStructure();
        quint64 time = 0;
        QVariantList arguments;
        list >> time >> arguments;
        list.endStructure();
        list.endArray();
        QCOMPARE(unwrapped(arguments.value(0)).toString(), QString("Tavrin"));
        QCOMPARE(unwrapped(arguments.value(3)).toString(), QString("💎 A gem"));
        QCOMPARE(unwrapped(arguments.value(4)).toString(), QString("Worth a look"));
        QCOMPARE(strings(unwrapped(arguments.value(5))), QStringList({"open", "Open", "later", "Later"}));

        // The user presses "Later".
        const QDBusMessage emitted = mock.call("EmitSignal", service, "ActionInvoked", "us",
                                               QVariantList{QVariant::fromValue(QDBusVariant(uint(delivery.id))),
                                                            QVariant::fromValue(QDBusVariant(QString("later")))});
        QCOMPARE(emitted.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(pressed.size(), 1);
        QCOMPARE(pressed.at(0).at(0).toUInt(), delivery.id);
        QCOMPARE(pressed.at(0).at(1).toString(), QString("later"));
    }

    void closingIsHandedBack()
    {
        startMock();
        FreedesktopNotifications notifications("Tavrin");
        QSignalSpy closed(&notifications, &NotificationCenter::closed);
        QDBusInterface mock(service, path, "org.freedesktop.DBus.Mock");
        mock.call("EmitSignal", service, "NotificationClosed", "uu",
                  QVariantList{QVariant::fromValue(QDBusVariant(uint(7))), QVariant::fromValue(QDBusVariant(uint(2)))});
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toUInt(), 7u);
    }

private:
    void startMock()
    {
        if (m_mock)
            return;
        m_mock = new QProcess;
        m_mock->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_mock->setProcessChannelMode(QProcess::ForwardedChannels);
        // Debian's interpreter, where python3-dbusmock is installed.
        m_mock->start("/usr/bin/python3", {"-m", "dbusmock", "--template", "notification_daemon"});
        QVERIFY(m_mock->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(test::PrivateSessionBus::hasOwner(service), 15000);
    }
};

TAVRIN_TEST(NotificationsTest)

#include "NotificationsTest.moc"
