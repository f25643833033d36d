/*
 * Runs the real xdg-permission-store on a private session bus and checks reading and revoking
 * against it. The tests put entries in by direct D-Bus calls, then compare what PermissionStore
 * reads as grants and which services its revoke hands back as not taken away. One store serves the
 * whole class, so entries written by one test are still there for the next, and the order of the
 * tests matters.
 */
#include "Tavrin/Hygiene/PermissionStore.h"

#include "tests/Tavrin/Hygiene/HygieneMetaTypes.h"
#include "tests/support/HelperServer.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestRegistry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QtTest>

#include <memory>

using namespace tavrin;
using Freigaben::App;
using Freigaben::Grant;

namespace {

const QString storeName = QStringLiteral("org.freedesktop.impl.portal.PermissionStore");

// Blocks until the store answers. A failure arrives as an error message in the return value, so
// callers have to look at the reply's type.
QDBusMessage storeCall(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        storeName, QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"), storeName, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

// The true lets the store create the table if it is not there yet, which the first write to each
// table in a fresh store needs. A failed check marks the running test as failed but returns only
// from this helper.
void setPermission(const QString& table, const QString& entry, const QString& app, const QStringList& permission)
{
    const QDBusMessage reply = storeCall(QStringLiteral("SetPermission"), {table, true, entry, app, permission});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

// Sorted so that comparisons do not hang on the order in which the store lists its entries.
// Duplicates stay in: a service read twice for one app makes a comparison fail.
QStringList servicesOf(const std::vector<Grant>& grants, const QString& client)
{
    QStringList services;
    for (const Grant& grant : grants)
        if (grant.client == client)
            services << grant.service;
    services.sort();
    return services;
}

// The plain case of an app that may be revoked; the refusal rows start from it and change just the
// id, the path flag or the origin.
App flatpakApp(const QString& client)
{
    return App{.client = client, .name = client, .origin = App::Origin::programme};
}

} // namespace

// The desktop's own permission store on a bus of the test's, its database in the test's home.
class PermissionStoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The bus has to come first: the store started next and the test's own session connection
        // must both end up on it.
        test::PrivateSessionBus::start();
        // With exec the store takes the shell's place, so the process held here is the store
        // itself and not a parent shell.
        m_store = std::make_unique<test::HelperServer>(
            QStringLiteral("sh"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("echo started; exec /usr/libexec/xdg-permission-store --replace")},
            10000);
        QCOMPARE(m_store->firstLine(), QByteArray("started"));
        // The line "started" is printed before the store even runs, so it proves nothing about the
        // bus. Calls are sound only once the name has an owner.
        QTRY_VERIFY_WITH_TIMEOUT(test::PrivateSessionBus::hasOwner(storeName), 10000);
    }

    // Must stay ahead of the tests that write, as Qt Test runs the slots in the order they are
    // declared. An empty list means the store was read and holds nothing, which is distinct from
    // no value at all.
    void emptyStoreHoldsNothing()
    {
        const std::optional<std::vector<Grant>> grants = PermissionStore::read();
        QVERIFY(grants);
        QVERIFY(grants->empty());
    }

    // What the test allowed is listed under the app; what it refused and what the desktop
    // decided for unsandboxed programs (the empty id) is not.
    void readsAndRevokes()
    {
        setPermission(QStringLiteral("devices"), QStringLiteral("camera"), QStringLiteral("org.example.Chat"),
                      {QStringLiteral("yes")});
        setPermission(QStringLiteral("devices"), QStringLiteral("microphone"), QStringLiteral("org.example.Chat"),
                      {QStringLiteral("yes")});
        setPermission(QStringLiteral("devices"), QStringLiteral("camera"), QStringLiteral("org.example.Denied"),
                      {QStringLiteral("no")});
        setPermission(QStringLiteral("devices"), QStringLiteral("camera"), QString(), {QStringLiteral("yes")});
        setPermission(QStringLiteral("location"), QStringLiteral("location"), QStringLiteral("org.example.Map"),
                      {QStringLiteral("EXACT"), QStringLiteral("1700000000")});
        setPermission(QStringLiteral("background"), QStringLiteral("background"), QStringLiteral("org.example.Sync"),
                      {QStringLiteral("yes")});

        std::optional<std::vector<Grant>> grants = PermissionStore::read();
        QVERIFY(grants);
        QCOMPARE(servicesOf(*grants, QStringLiteral("org.example.Chat")),
                 (QStringList{QStringLiteral("kTCCServiceCamera"), QStringLiteral("kTCCServiceMicrophone")}));
        QVERIFY(servicesOf(*grants, QStringLiteral("org.example.Denied")).isEmpty());
        QVERIFY(servicesOf(*grants, QString()).isEmpty());
        QCOMPARE(servicesOf(*grants, QStringLiteral("org.example.Sync")),
                 QStringList{QStringLiteral("kTCCServiceBackground")});
        // A location entry carries two strings, the accuracy and a time. The second, 1700000000,
        // is expected back as the grant's time, read as seconds since the epoch in UTC.
        const auto map = std::ranges::find(*grants, QStringLiteral("org.example.Map"), &Grant::client);
        QVERIFY(map != grants->end());
        QCOMPARE(map->granted, std::optional(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)));

        // Only the camera goes; the microphone and the other apps keep theirs.
        QCOMPARE(PermissionStore::revoke(flatpakApp(QStringLiteral("org.example.Chat")),
                                         {QStringLiteral("kTCCServiceCamera"), QStringLiteral("devices/bogus/x"),
                                          QStringLiteral("Camera")}),
                 (QStringList{QStringLiteral("devices/bogus/x"), QStringLiteral("Camera")}));
        // The two strings that match no grant came back in the order given and did not stop the
        // camera's revoke. The store is read again because the earlier list is only a copy from
        // before.
        grants = PermissionStore::read();
        QVERIFY(grants);
        QCOMPARE(servicesOf(*grants, QStringLiteral("org.example.Chat")),
                 QStringList{QStringLiteral("kTCCServiceMicrophone")});
        QCOMPARE(servicesOf(*grants, QStringLiteral("org.example.Sync")),
                 QStringList{QStringLiteral("kTCCServiceBackground")});
    }

    // The store answers a deletion for an app it never held as done: that is no revoke.
    void whatTheStoreDoesNotHoldIsNotRevoked()
    {
        // This gives the camera entry a holder, so the unknown app below is missing from an entry
        // that does exist.
        setPermission(QStringLiteral("devices"), QStringLiteral("camera"), QStringLiteral("org.example.Other"),
                      {QStringLiteral("yes")});
        setPermission(QStringLiteral("devices"), QStringLiteral("camera"), QStringLiteral("org.example.Refused"),
                      {QStringLiteral("no")});
        const QStringList services{QStringLiteral("kTCCServiceCamera")};
        QCOMPARE(PermissionStore::revoke(flatpakApp(QStringLiteral("org.example.Unknown")), services), services);
        // A stored "no" is not a grant, so there is nothing to take back and the service is
        // returned like one never held.
        QCOMPARE(PermissionStore::revoke(flatpakApp(QStringLiteral("org.example.Refused")), services), services);
        // An empty result means everything asked for was revoked.
        QCOMPARE(PermissionStore::revoke(flatpakApp(QStringLiteral("org.example.Other")), services), QStringList());
    }

    // Apps named by a path, the system's own and option-like ids are never handed on.
    void refusesWhatMayNotBeRevoked_data()
    {
        QTest::addColumn<App>("app");
        App path = flatpakApp(QStringLiteral("/usr/bin/tool"));
        path.isPath = true;
        App apple = flatpakApp(QStringLiteral("com.apple.Terminal"));
        apple.origin = App::Origin::apple;
        QTest::newRow("path") << path;
        QTest::newRow("system's own") << apple;
        QTest::newRow("option-like") << flatpakApp(QStringLiteral("-org.example.Chat"));
    }
    void refusesWhatMayNotBeRevoked()
    {
        QFETCH(App, app);
        // The permission is really granted first, so a refusal cannot be mistaken for an app
        // without an entry. Each row has its own id, and the final read shows that its grant
        // outlived the attempt.
        setPermission(QStringLiteral("devices"), QStringLiteral("speakers"), app.client, {QStringLiteral("yes")});
        const QStringList services{QStringLiteral("kTCCServiceSpeakers")};
        QCOMPARE(PermissionStore::revoke(app, services), services);
        const std::optional<std::vector<Grant>> grants = PermissionStore::read();
        QVERIFY(grants);
        QCOMPARE(servicesOf(*grants, app.client), services);
    }

private:
    // Filled in initTestCase, once the bus is up, and held as a member so that the store outlives
    // each single test.
    std::unique_ptr<test::HelperServer> m_store;
};

TAVRIN_TEST(PermissionStoreTest)
#include "PermissionStoreTest.moc"
