#include "Tavrin/Platform/FreedesktopNotifications.h"
#include "tests/Tavrin/Platform/NotificationStandIn.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestRegistry.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace tavrin;
using test::NotificationServiceStandIn;

// Lets a test table carry the enum as a column. It has to stand outside any namespace and before
// the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(LocalNotification::Urgency)

namespace {

const QString notificationsService = "org.freedesktop.Notifications";
const QString notificationsPath = "/org/freedesktop/Notifications";

// `done` is kept apart from `ok` so that a test can wait for the answer first and then tell a
// failure from one still outstanding.
struct Delivery {
    bool done = false;
    bool ok = false;
    quint32 id = 0;
    QString error;
};

// The closure keeps a reference, so the Delivery must stay alive until the result has come; the
// tests wait for `done`.
NotificationCenter::Delivered recordInto(Delivery& delivery)
{
    return [&delivery](Result<quint32> result) {
        delivery.done = true;
        delivery.ok = result.ok();
        // A failed result has no value to read, so the id stays 0.
        delivery.id = result.ok() ? result.value() : 0;
        delivery.error = result.error();
    };
}

// Awaits `posting` and records what it handed back.
QCoro::Task<> recordPosting(QCoro::Task<Result<quint32>> posting, Delivery* delivery)
{
    // The task is taken by value and so lives in this coroutine's frame, where it outlasts the
    // statement that started it.
    const Result<quint32> outcome = co_await posting;
    recordInto (*delivery)(outcome);
}

QStringList strings(const QVariant& value)
{
    // A string array can come out of a D-Bus message still packed as a QDBusArgument or already as
    // a list; both are accepted.
    if (value.canConvert<QDBusArgument>()) {
        QStringList list;
        value.value<QDBusArgument>() >> list;
        return list;
    }
    return value.toStringList();
}

// A call to the stand-in's own control interface.
QDBusMessage callNotificationsMock(const QString& method, const QVariantList& arguments)
{
    return test::NotificationServiceStandIn::control(method, arguments);
}

// The arguments of the first Notify call the stand-in received.
QVariantList firstNotifyArguments()
{
    const std::vector<QVariantList> calls = test::NotificationServiceStandIn::notifyCalls();
    // With no call the list is empty, and value(n) on it gives an invalid QVariant, so a test
    // fails on its comparison instead of reading out of range.
    return calls.empty() ? QVariantList() : calls.front();
}

// The hints of a Notify call, each unwrapped from its variant.
QVariantMap hintsOf(const QVariant& value)
{
    QVariantMap hints;
    // Anything but a packed map leaves the hints empty, which the caller sees as a missing key.
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> hints;
    for (QVariant& hint : hints) {
        if (hint.canConvert<QDBusVariant>())
            hint = hint.value<QDBusVariant>().variant();
    }
    return hints;
}

} // namespace

// The desktop's notification service stood in by python-dbusmock on a private session bus.
class NotificationsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<NotificationServiceStandIn> m_service;

private Q_SLOTS:
    void initTestCase() { test::PrivateSessionBus::start(); }
    void cleanupTestCase() { m_service.reset(); }

    void withoutAServiceTheFailureIsReported()
    {
        FreedesktopNotifications notifications("Tavrin");
        Delivery delivery;
        notifications.post({"Title", "Body", {}}, recordInto(delivery));
        QTRY_VERIFY(delivery.done);
        QVERIFY(!delivery.ok);
        QVERIFY(!delivery.error.isEmpty());
    }

    // The service object belongs to the application's delegate, which ends at the quit while a
    // feature's notice may still wait for the desktop's answer: the wait ends with a failure.
    void aServiceGoneBeforeItAnswersFailsThePosting()
    {
        startMock();
        auto notifications = std::make_unique<FreedesktopNotifications>("Tavrin");
        Delivery delivery;
        recordPosting(notifications->posted({"Title", "Body", {}}), &delivery); // runs on by itself
        // The test does not return to the event loop between posting and this line, so the object
        // goes while the coroutine is still waiting for the answer.
        notifications.reset();
        QTRY_VERIFY(delivery.done);
        QVERIFY(!delivery.ok);
        QVERIFY(!delivery.error.isEmpty());
    }

    void postsWithActionsAndHandsBackThePressedOne()
    {
        startMock();
        FreedesktopNotifications notifications("Tavrin");
        // The spy has to be connected before the signal is emitted, as it records only what comes
        // later.
        QSignalSpy pressed(&notifications, &NotificationCenter::actionInvoked);
        Delivery delivery;
        notifications.post({"💎 A gem",
                            "Worth a <a href=\"https://x.example\">look</a> & more",
                            {{"open", "Open"}, {"later", "Later"}}},
                           recordInto(delivery));
        QTRY_VERIFY(delivery.done);
        QVERIFY2(delivery.ok, qPrintable(delivery.error));

        // What the service received.
        const QVariantList arguments = firstNotifyArguments();
        // The positions follow the Notify call: 0 is the application's name, 3 the title, 4 the
        // body, 5 the actions and 6 the hints.
        QCOMPARE(arguments.value(0).toString(), QString("Tavrin"));
        QCOMPARE(arguments.value(3).toString(), QString("💎 A gem"));
        // The service reads markup (the stand-in says so): the body arrives escaped.
        QCOMPARE(arguments.value(4).toString(),
                 QString("Worth a &lt;a href=&quot;https://x.example&quot;&gt;look&lt;/a&gt; &amp; more"));
        // Actions travel as one flat list of key and label in turn, so two actions make four
        // strings.
        QCOMPARE(strings(arguments.value(5)), QStringList({"open", "Open", "later", "Later"}));

        // The user presses "Later".
        const QDBusMessage emitted = callNotificationsMock(
            "EmitSignal",
            {notificationsService, "ActionInvoked", "us",
             QVariantList{QVariant::fromValue(QDBusVariant(uint(delivery.id))),
                          QVariant::fromValue(QDBusVariant(QString("later")))}});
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
        const QDBusMessage emitted = callNotificationsMock(
            "EmitSignal",
            {notificationsService, "NotificationClosed", "uu",
             QVariantList{QVariant::fromValue(QDBusVariant(uint(7))), QVariant::fromValue(QDBusVariant(uint(2)))}});
        QCOMPARE(emitted.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(closed.size(), 1);
        // Nothing was posted here, so an id this object never handed out, 7, is passed on as well.
        QCOMPARE(closed.at(0).at(0).toUInt(), 7u);
    }

    void theUrgencyTravelsAsAHint_data()
    {
        QTest::addColumn<LocalNotification::Urgency>("urgency");
        QTest::addColumn<int>("sent");
        QTest::newRow("low") << LocalNotification::Urgency::low << 0;
        QTest::newRow("normal") << LocalNotification::Urgency::normal << 1;
    }
    void theUrgencyTravelsAsAHint()
    {
        QFETCH(LocalNotification::Urgency, urgency);
        QFETCH(int, sent);
        startMock();
        NotificationServiceStandIn::clearCalls();
        FreedesktopNotifications notifications("Tavrin");
        LocalNotification notification{"Title", "Body", {}};
        notification.urgency = urgency;
        Delivery delivery;
        notifications.post(notification, recordInto(delivery));
        QTRY_VERIFY(delivery.done);
        QVERIFY2(delivery.ok, qPrintable(delivery.error));
        const QVariantMap hints = hintsOf(firstNotifyArguments().value(6));
        // A missing hint would read as 0 below, which is the very value expected for low, so its
        // presence is checked first. On failure the message lists the hints that did arrive.
        QVERIFY2(hints.contains("urgency"), qPrintable(QStringList(hints.keys()).join(',')));
        QCOMPARE(hints.value("urgency").toInt(), sent);
    }

private:
    void startMock()
    {
        if (!m_service)
            m_service = std::make_unique<NotificationServiceStandIn>();
        QTRY_VERIFY_WITH_TIMEOUT(m_service->ready(), 15000);
    }
};

// A service that shows the body as plain text gets it unchanged.
class PlainTextNotificationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theBodyStaysAsWritten()
    {
        test::PrivateSessionBus::start();
        NotificationServiceStandIn standIn("body actions");
        QTRY_VERIFY_WITH_TIMEOUT(standIn.ready(), 15000);
        FreedesktopNotifications notifications("Tavrin");
        Delivery delivery;
        notifications.post({"Title", "a < b & c", {}}, recordInto(delivery));
        QTRY_VERIFY(delivery.done);
        QVERIFY2(delivery.ok, qPrintable(delivery.error));
        // Escaping would have turned this into "a &lt; b &amp; c", which a plain-text service
        // would show literally.
        QCOMPARE(firstNotifyArguments().value(4).toString(), QString("a < b & c"));
    }
};

TAVRIN_TEST(NotificationsTest)
TAVRIN_TEST(PlainTextNotificationsTest)

#include "NotificationsTest.moc"
