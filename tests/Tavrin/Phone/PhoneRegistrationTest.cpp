/*
 * Runs the phone exchange's registration from stored account to visible state, over a store
 * fixture and a registry built afresh for each scenario. registerPhoneViews puts the stores,
 * snapshot readers, sections and settings pane in place; the tests then start the exchange or
 * click through the pane and read the outcome back from the store, the snapshot or the widgets.
 * The account is split over two shared places: address and user in Defaults, the password in the
 * installed keychain. Both must be filled before startWithAccount runs.
 */
#include "DavServer.h"
#include "FakePhone.h"

#include "Tavrin/Callouts/CalloutBridge.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Phone/PhoneAccount.h"
#include "Tavrin/Phone/PhoneStore.h"
#include "Tavrin/Phone/RemoteOrderStore.h"
#include "Tavrin/Phone/Views/PhoneViews.h"
#include "Tavrin/Phone/Views/RemoteOrderRow.h"
#include "Tavrin/Rovivo/BerichtEntry.h"
#include "Tavrin/Rovivo/RemoteCardFeed.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/FindButton.h"
#include "tests/support/LabelTexts.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;

namespace {

// Runs the bridge's snapshot readers over an empty map and picks out one key. The value is "aus"
// while the exchange is off, "an" after a pass without error, and the error text itself after a
// failed one. If no reader writes the key, the result is a null string, which equals none of
// these.
QString cloudKey(const MainRegistry& registry)
{
    QMap<QString, QString> snapshot;
    for (const auto& reader : registry.bridge().snapshotReaders())
        reader(snapshot, QDateTime::currentDateTimeUtc());
    return snapshot.value(QStringLiteral("zuruf.cloud"));
}

// Stores only the address and the user. A test that needs a password writes it to the keychain
// itself, under the item name it gets from the account read back.
void setAccount(const QString& address, const QString& user)
{
    Defaults::standard().setValue(PhoneAccount::addressKey, address);
    Defaults::standard().setValue(PhoneAccount::userKey, user);
}

} // namespace

class PhoneRegistrationTest final : public QObject {
    Q_OBJECT

    std::shared_ptr<test::MemoryKeychain> m_keychain;

private Q_SLOTS:
    // Qt Test calls this before each test function. Defaults::standard() is reached by all of
    // them, so an account left by one test would otherwise be picked up by the next, and the tests
    // would depend on their order.
    void init()
    {
        m_keychain = std::make_shared<test::MemoryKeychain>();
        Keychain::install(m_keychain);
        Defaults::standard().remove(PhoneAccount::addressKey);
        Defaults::standard().remove(PhoneAccount::userKey);
    }

    void withoutAnAccountTheExchangeStaysOff()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        // The phone store is looked up only after this call, as findSlice is expected to find it
        // from here on.
        registerPhoneViews(registry, registry.attachSlice<CalloutStore>(), registry.attachSlice<RemoteCardFeed>());
        PhoneStore* phone = fixture.store().findSlice<PhoneStore>();
        QVERIFY(phone);
        QCOMPARE(cloudKey(registry), QStringLiteral("aus"));
        // Starting without an account must complete normally and change nothing: the key reads
        // "aus" before and after.
        fixture.await(phone->startWithAccount());
        QVERIFY(!phone->available());
        QCOMPARE(cloudKey(registry), QStringLiteral("aus"));
    }

    void anAddressThatMayNotBeUsedLeavesItOff()
    {
        // Here an account is stored, but its address is plain http to a remote host, so starting
        // must still leave the exchange unavailable.
        setAccount(QStringLiteral("http://cloud.example.org/dav/zurufe/"), QStringLiteral("anna"));
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerPhoneViews(registry, registry.attachSlice<CalloutStore>(), registry.attachSlice<RemoteCardFeed>());
        PhoneStore* phone = fixture.store().findSlice<PhoneStore>();
        fixture.await(phone->startWithAccount());
        QVERIFY(!phone->available());
    }

    void theAccountsPasswordComesFromTheKeychain()
    {
        test::DavServer server(QStringLiteral("anna"), QStringLiteral("s3cret"));
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        setAccount(server.collection().toString(), QStringLiteral("anna"));
        const std::optional<PhoneAccount> account = PhoneAccount::read(Defaults::standard());
        QVERIFY(account);
        QCOMPARE(account->address, server.collection());

        // A wrong password: the pass fails and says so under the snapshot key.
        QVERIFY(m_keychain->write(account->passwordItem(), "wrong"));
        {
            test::StoreFixture fixture;
            MainRegistry registry(fixture.store());
            registerPhoneViews(registry, registry.attachSlice<CalloutStore>(), registry.attachSlice<RemoteCardFeed>());
            PhoneStore* phone = fixture.store().findSlice<PhoneStore>();
            fixture.await(phone->startWithAccount());
            QVERIFY(phone->available());
            // Awaiting the start does not promise a finished pass, so the test keeps the event
            // loop running until one is counted. A failed pass counts too, which is why the error
            // is checked separately.
            QTRY_VERIFY(phone->passes() >= 1);
            QCOMPARE(phone->zurufCloudError(),
                     QStringLiteral("The record server refused the user or the password (HTTP 401)."));
            QCOMPARE(cloudKey(registry), *phone->zurufCloudError());
        }

        // Writing to the same item replaces "wrong", so the next start reads the right password.
        QVERIFY(m_keychain->write(account->passwordItem(), "s3cret"));
        test::StoreFixture fixture;
        fixture.store().attachOnce<CalloutStore>().installCallouts(
            std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db"))),
            [] { return QDateTime::currentDateTimeUtc(); });
        MainRegistry registry(fixture.store());
        registerPhoneViews(registry, registry.attachSlice<CalloutStore>(), registry.attachSlice<RemoteCardFeed>());
        PhoneStore* phone = fixture.store().findSlice<PhoneStore>();
        fixture.await(phone->startWithAccount());
        QTRY_VERIFY(phone->passes() >= 1);
        QCOMPARE(phone->zurufCloudError(), std::nullopt);
        QCOMPARE(cloudKey(registry), QStringLiteral("an"));
        // The callouts' keys, read after the exchange's, leave its state standing.
        QMap<QString, QString> snapshot;
        for (const auto& reader : registry.bridge().snapshotReaders())
            reader(snapshot, QDateTime::currentDateTimeUtc());
        // The order matters: writeKeys gets the map the readers have already filled, so it would
        // show here if it overwrote "an".
        CalloutBridge::writeKeys(snapshot, fixture.store());
        QCOMPARE(snapshot.value(QStringLiteral("zuruf.cloud")), QStringLiteral("an"));
    }

    // The report lists the cards and its page of the remote orders shows one row per card.
    void theReportShowsTheRemoteOrders()
    {
        test::StoreFixture fixture;
        fixture.store().attachOnce<CalloutStore>().installCallouts(
            std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db"))),
            [] { return QDateTime::currentDateTimeUtc(); });
        MainRegistry registry(fixture.store());
        registerPhoneViews(registry, registry.attachSlice<CalloutStore>(), registry.attachSlice<RemoteCardFeed>());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Builds the entries anew from the current state on each call, with the time held fixed,
        // so the same check can run before and after the orders arrive.
        const auto entries = [&] {
            return BerichtEntry::entries(fixture.store().state().config.maintenance,
                                         RemoteCardFeed::of(fixture.store()), now);
        };
        const auto hasOrders = [&] {
            const std::vector<BerichtEntry> listed = entries();
            return std::any_of(listed.begin(), listed.end(), [](const BerichtEntry& entry) {
                return entry.section == QStringLiteral("Remote Orders");
            });
        };
        QVERIFY(!hasOrders());
        // The section is made while there are no orders and kept until the end. The rows found
        // later therefore prove that an existing widget follows the store.
        std::vector<QWidget*> sections = registry.sections().make(CompositePage::RemoteOrders, {});
        QCOMPARE(sections.size(), std::size_t(1));
        std::unique_ptr<QWidget> list(sections.front());
        QVERIFY(list->findChildren<RemoteOrderRow*>().isEmpty());

        RemoteOrderStore& orders = *fixture.store().findSlice<RemoteOrderStore>();
        orders.setMacName(QStringLiteral("desk"));
        fixture.await(orders.startRemoteOrder(QUuid::createUuid(), QStringLiteral("park atlas"),
                                              QStringLiteral("watch"), now, now));
        fixture.await(orders.startRemoteOrder(QUuid::createUuid(), QStringLiteral("stop zephyr"),
                                              QStringLiteral("iphone"), now, now));
        QVERIFY(hasOrders());
        // The feed appends, so the second order is at its back, while the page puts that same
        // order in its first row.
        QCOMPARE(RemoteCardFeed::of(fixture.store()).back().said, QStringLiteral("stop zephyr"));
        const QList<RemoteOrderRow*> rows = list->findChildren<RemoteOrderRow*>();
        QCOMPARE(rows.size(), 2);
        QVERIFY(test::labelTexts(*rows.front()).contains(QStringLiteral("“stop zephyr”")));
    }

    // After a restart the pane shows the folder and the user the exchange runs on, never the
    // password, and says it is connected.
    void aRestartedPaneShowsTheStoredAccount()
    {
        test::DavServer server(QStringLiteral("anna"), QStringLiteral("s3cret"));
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        setAccount(server.collection().toString(), QStringLiteral("anna"));
        QVERIFY(m_keychain->write(PhoneAccount::read(Defaults::standard())->passwordItem(), "s3cret"));
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerPhoneViews(registry, registry.attachSlice<CalloutStore>(), registry.attachSlice<RemoteCardFeed>());
        PhoneStore* phone = fixture.store().findSlice<PhoneStore>();
        fixture.await(phone->startWithAccount());
        // A pass must be over before the pane is made, because its label is checked at once,
        // without waiting.
        QTRY_VERIFY(phone->passes() >= 1);
        std::unique_ptr<QWidget> pane(registry.settingsPanes().make(QStringLiteral("Phone")));
        QVERIFY(pane);
        // The fields are told apart by position: 0 is the address, 1 the user, 2 the password.
        // Another line edit in the pane, or a new order, breaks these indexes.
        const auto fields = pane->findChildren<QLineEdit*>();
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields[0]->text(), server.collection().toString());
        QCOMPARE(fields[1]->text(), QStringLiteral("anna"));
        QCOMPARE(fields[2]->text(), QString());
        QVERIFY(test::labelTexts(*pane).contains(QStringLiteral("Connected.")));
    }

    // The pane keeps the account where the next start reads it, the password in the keychain,
    // and starts the exchange on it.
    void thePaneConnectsTheAccount()
    {
        test::DavServer server(QStringLiteral("anna"), QStringLiteral("s3cret"));
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerPhoneViews(registry, registry.attachSlice<CalloutStore>(), registry.attachSlice<RemoteCardFeed>());
        std::unique_ptr<QWidget> pane(registry.settingsPanes().make(QStringLiteral("Phone")));
        QVERIFY(pane);
        const auto fields = pane->findChildren<QLineEdit*>();
        QCOMPARE(fields.size(), 3);
        QPushButton* connect = test::findButton(*pane, QStringLiteral("Connect"));
        QVERIFY(connect);

        fields[0]->setText(QStringLiteral("http://cloud.example.org/zurufe/"));
        connect->click();
        // An enabled button is the sign that the pane can take another attempt; the refusal is
        // read after that.
        QTRY_VERIFY(connect->isEnabled());
        QVERIFY(
            test::labelTexts(*pane).contains(QStringLiteral("⚠️ The record server must be reached over https.")));
        // The refused address must not leave an account behind that the next start could read.
        QVERIFY(!PhoneAccount::read(Defaults::standard()));

        fields[0]->setText(server.collection().toString());
        fields[1]->setText(QStringLiteral("anna"));
        fields[2]->setText(QStringLiteral("s3cret"));
        connect->click();
        QTRY_VERIFY(test::labelTexts(*pane).contains(QStringLiteral("Connected.")));
        const std::optional<PhoneAccount> account = PhoneAccount::read(Defaults::standard());
        QVERIFY(account);
        QCOMPARE(account->address, server.collection());
        QCOMPARE(account->user, QStringLiteral("anna"));
        // m_keychain is the very object init installed, so this reads what the pane stored.
        QCOMPARE(m_keychain->read(account->passwordItem()).value, QByteArray("s3cret"));
        QCOMPARE(cloudKey(registry), QStringLiteral("an"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
TAVRIN_TEST(PhoneRegistrationTest)
#include "PhoneRegistrationTest.moc"
