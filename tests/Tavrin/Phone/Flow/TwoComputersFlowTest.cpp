#include "Tavrin/Phone/PhoneAccount.h"
#include "tests/Tavrin/Phone/DavServer.h"
#include "tests/Tavrin/Phone/FakePhone.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/OwnSecretService.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

const QString davUser = QStringLiteral("phone");
const QByteArray davPassword = "dav-password-4711";

// What the computers' published project lists on the server name, all of them together.
QString publishedLists(const QString& folder)
{
    QString all;
    QDirIterator lists(folder, {QStringLiteral("mac-*.json")}, QDir::Files);
    while (lists.hasNext())
        all += QString::fromUtf8(test::readFile(lists.next()));
    return all;
}

} // namespace

// Two running programs, each on a HOME of its own with its own keychain, as two computers of one
// user: the phone's items on the one WebDAV server go to the computer that holds their project.
class TwoComputersFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen);
        QVERIFY(m_flow->ready());
    }
    void cleanup()
    {
        // The programs end before their keychains, and those before the laptop's HOME goes.
        m_flow->reset();
        m_secrets.clear();
        m_laptopHome.reset();
    }

    void theComputerHoldingTheProjectTakesThePhonesItem()
    {
        test::DavServer server(davUser, QString::fromLatin1(davPassword));
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        test::FakePhone phone = phoneOf(server);

        // The desk holds kiosk, the laptop atlas; each finds the server's password in its own
        // keychain, on a bus of its own.
        m_laptopHome = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrin-laptop-XXXXXX"));
        QCOMPARE(keepPassword(test::homeDir(), server), QString());
        QVERIFY2(m_flow->start(computer({}, server, QStringLiteral("kiosk"))), qPrintable(m_flow->error()));
        QCOMPARE(keepPassword(m_laptopHome->path(), server), QString());
        QVERIFY2(m_flow->startSecond(computer(m_laptopHome->path(), server, QStringLiteral("atlas"))),
                 qPrintable(m_flow->second().error()));
        RunningApp& desk = m_flow->app();
        RunningApp& laptop = m_flow->second();
        QCOMPARE(laptop.home(), m_laptopHome->path());
        QVERIFY(desk.socketPath() != laptop.socketPath());

        // Both reached the server with their passwords and published what they hold.
        const QString kioskPath = desk.projectPath(QStringLiteral("kiosk"));
        const QString atlasPath = laptop.projectPath(QStringLiteral("atlas"));
        QTRY_VERIFY_WITH_TIMEOUT(publishedLists(server.collectionFolder()).contains(kioskPath)
                                     && publishedLists(server.collectionFolder()).contains(atlasPath),
                                 60000);

        // A callout for atlas, made on the phone, reaches the laptop.
        const QUuid callout = phone.capture(atlasCallout(QStringLiteral("Ship the atlas beta"), atlasPath));
        QVERIFY2(laptop.waitForState(QStringLiteral("zuruf.lastId"), test::valueIs(idText(callout)), 60000),
                 qPrintable(laptop.lastState(QStringLiteral("zuruf.lastId"))));
        QTRY_COMPARE_WITH_TIMEOUT(phone.fields(callout)->value(QStringLiteral("status")).toString(),
                                  QStringLiteral("aufgenommen"), 30000);

        // A spoken order naming kiosk is the desk's: a card there, waiting for the yes.
        const QUuid order = phone.capture({{QStringLiteral("text"), QStringLiteral("park kiosk")},
                                           {QStringLiteral("source"), QStringLiteral("watch")}});
        QVERIFY2(desk.waitForState(QStringLiteral("remote.last.question"), test::valueIs(QStringLiteral("Park kiosk?")),
                                   60000),
                 qPrintable(desk.lastState(QStringLiteral("remote.last.question"))));
        QCOMPARE(desk.lastState(QStringLiteral("remote.last.state")), QStringLiteral("pending"));
        QTRY_COMPARE_WITH_TIMEOUT(phone.fields(order)->value(QStringLiteral("status")).toString(),
                                  QStringLiteral("aufgenommen"), 30000);
        // The order is the one callout the desk holds: the atlas callout stayed the laptop's.
        QCOMPARE(desk.snapshot().value(QStringLiteral("callouts")), QStringLiteral("1"));
        QCOMPARE(desk.lastState(QStringLiteral("zuruf.lastId")), idText(order));

        // Once the laptop has taken a later callout, it has passed over the order: no card there.
        const QUuid later = phone.capture(atlasCallout(QStringLiteral("Write the atlas release notes"), atlasPath));
        QVERIFY2(laptop.waitForState(QStringLiteral("callouts"), test::valueIs(QStringLiteral("2")), 60000),
                 qPrintable(laptop.lastState(QStringLiteral("callouts"))));
        QTRY_COMPARE_WITH_TIMEOUT(phone.fields(later)->value(QStringLiteral("status")).toString(),
                                  QStringLiteral("aufgenommen"), 30000);
        QCOMPARE(laptop.lastState(QStringLiteral("remote.count")), QStringLiteral("0"));
        QCOMPARE(desk.snapshot().value(QStringLiteral("remote.count")), QStringLiteral("1"));
        QCOMPARE(laptop.lastState(QStringLiteral("zuruf.cloud")), QStringLiteral("an"));
        QCOMPARE(desk.lastState(QStringLiteral("zuruf.cloud")), QStringLiteral("an"));
    }

    // A callout and a spoken order past the cap on handed texts, sent from the phone: neither is
    // taken, both stay new on the server, and the phone pane says why; a callout sent after them
    // is taken as always.
    void textsPastTheCapFromThePhoneAreNotTaken()
    {
        test::DavServer server(davUser, QString::fromLatin1(davPassword));
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        test::FakePhone phone = phoneOf(server);
        QCOMPARE(keepPassword(test::homeDir(), server), QString());
        QVERIFY2(m_flow->start(computer({}, server, QStringLiteral("kiosk"))), qPrintable(m_flow->error()));
        RunningApp& desk = m_flow->app();

        // 65,537 characters each: one past the cap.
        const QString thought = QStringLiteral("A thought about kiosk: ") + QString(65537 - 23, u'a');
        const QString order = QStringLiteral("park kiosk ") + QString(65537 - 11, u'b');
        QCOMPARE(thought.size(), 65537);
        QCOMPARE(order.size(), 65537);
        const QUuid longThought = phone.capture(
            {{QStringLiteral("text"), thought}, {QStringLiteral("source"), QStringLiteral("iphone")}});
        const QUuid longOrder = phone.capture(
            {{QStringLiteral("text"), order}, {QStringLiteral("source"), QStringLiteral("watch")}});
        const QUuid later = phone.capture({{QStringLiteral("text"), QStringLiteral("A short thought about kiosk")},
                                           {QStringLiteral("source"), QStringLiteral("iphone")}});
        QVERIFY2(desk.waitForState(QStringLiteral("zuruf.lastId"), test::valueIs(idText(later)), 60000),
                 qPrintable(desk.lastState(QStringLiteral("zuruf.lastId"))));
        QTRY_COMPARE_WITH_TIMEOUT(phone.fields(later)->value(QStringLiteral("status")).toString(),
                                  QStringLiteral("aufgenommen"), 30000);

        QCOMPARE(desk.snapshot().value(QStringLiteral("callouts")), QStringLiteral("1"));
        QCOMPARE(desk.lastState(QStringLiteral("remote.count")), QStringLiteral("0"));
        for (const QUuid& refused : {longThought, longOrder})
            QCOMPARE(phone.fields(refused)->value(QStringLiteral("status")).toString(), QStringLiteral("neu"));
        QVERIFY(
            desk.navigate(QStringLiteral("settings"), {{QStringLiteral("section"), QStringLiteral("Phone")}}).success);
        const QString said = QStringLiteral("2 records from the phone were not taken (too long)");
        QVERIFY2(desk.waitForNode(
                     [&said](const UITopologyNode& node) { return node.label.value_or(QString()).contains(said); }),
                 "the phone pane does not say why the records were not taken");
    }

private:
    static KeychainItem itemOf(const test::DavServer& server)
    {
        return PhoneAccount{server.collection(), davUser}.passwordItem();
    }

    // The phone, signed in to the server as the user.
    static test::FakePhone phoneOf(const test::DavServer& server)
    {
        QUrl withUser = server.collection();
        withUser.setUserName(davUser);
        withUser.setPassword(QString::fromLatin1(davPassword));
        return test::FakePhone(withUser);
    }

    static QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

    static QJsonObject atlasCallout(const QString& text, const QString& atlasPath)
    {
        return {{QStringLiteral("text"), text},
                {QStringLiteral("source"), QStringLiteral("iphone")},
                {QStringLiteral("projectPath"), atlasPath}};
    }

    // A keychain of its own for the computer on `home`, holding the server's password; what
    // went wrong, empty when nothing did.
    QString keepPassword(const QString& home, const test::DavServer& server)
    {
        m_secrets.push_back(std::make_unique<test::OwnSecretService>(home));
        const test::OwnSecretService& secrets = *m_secrets.back();
        if (!secrets.error().isEmpty())
            return secrets.error();
        if (!secrets.store(itemOf(server).service, itemOf(server).account, davPassword)
            || secrets.lookup(itemOf(server).service, itemOf(server).account) != davPassword)
            return QStringLiteral("the password did not reach the computer's keychain");
        return {};
    }

    // The computer on `home` (empty: the test's own) with one repository, its account for the
    // server set and the keychain kept last as its own.
    RunningApp::Options computer(const QString& home, const test::DavServer& server, const QString& repository)
    {
        RunningApp::Options options;
        // Spoken orders decide on the user's projects: only the test bundle takes them.
        options.program = QStringLiteral("Tavrin-rovivotest");
        options.home = home;
        options.repositories = {repository};
        options.environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                   QString::fromUtf8(m_secrets.back()->busAddress()));
        options.defaults = {{PhoneAccount::addressKey, server.collection().toString()},
                            {PhoneAccount::userKey, davUser}};
        return options;
    }

    std::unique_ptr<BridgeFlowFixture> m_flow;
    std::vector<std::unique_ptr<test::OwnSecretService>> m_secrets;
    std::unique_ptr<QTemporaryDir> m_laptopHome;
};

TAVRIN_TEST(TwoComputersFlowTest)
#include "TwoComputersFlowTest.moc"
