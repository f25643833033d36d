#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Platform/LoginItem.h"
#include "Tavrin/Store/LaunchAtLogin.h"
#include "common/Locations.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;

// Open at login over the store (LaunchAtLogin): what the release build registers and adopts, and
// what other builds leave alone.
class LoginItemSettingsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QFile::remove(LoginItem::entryPath()); }
    void cleanup() { locations::setBundleIdentifier(std::nullopt); }

    void syncAtLaunch_data()
    {
        QTest::addColumn<bool>("release");
        QTest::addColumn<int>("stored"); // -1: never chosen
        QTest::addColumn<bool>("entryBefore");
        QTest::addColumn<int>("storedAfter");
        QTest::addColumn<bool>("entryAfter");
        QTest::addColumn<bool>("shown");
        QTest::newRow("release, never chosen: registers") << true << -1 << false << 1 << true << true;
        QTest::newRow("release, on but entry removed: adopts off") << true << 1 << false << 0 << false << false;
        QTest::newRow("release, off but entry made: adopts on") << true << 0 << true << 1 << true << true;
        QTest::newRow("development, never chosen: untouched") << false << -1 << false << -1 << false << true;
        QTest::newRow("development, off: untouched") << false << 0 << false << 0 << false << false;
    }
    void syncAtLaunch()
    {
        QFETCH(bool, release);
        QFETCH(int, stored);
        QFETCH(bool, entryBefore);
        QFETCH(int, storedAfter);
        QFETCH(bool, entryAfter);
        QFETCH(bool, shown);
        locations::setBundleIdentifier(release ? locations::releaseBundleIdentifier()
                                               : locations::releaseBundleIdentifier() + QStringLiteral(".dev"));
        if (entryBefore) {
            QVERIFY(LoginItem::sync(true));
        }
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.changeConfig([stored](WibbeltConfig& config) {
            config.launchAtLogin = stored < 0 ? std::nullopt : std::optional<bool>(stored == 1);
        });

        LaunchAtLogin(store).syncAtLaunch();

        const std::optional<bool> expected = storedAfter < 0 ? std::nullopt : std::optional<bool>(storedAfter == 1);
        QCOMPARE(store.state().config.launchAtLogin, expected);
        if (release) {
            QCOMPARE(WibbeltConfig::load().launchAtLogin, expected); // saved
        }
        QCOMPARE(QFile::exists(LoginItem::entryPath()), entryAfter);
        QCOMPARE(LaunchAtLogin(store).shown(), shown);
    }

    void theSwitchStoresAndRegisters()
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QVERIFY(LaunchAtLogin(store).set(true));
        QVERIFY(QFile::exists(LoginItem::entryPath()));
        QCOMPARE(WibbeltConfig::load().launchAtLogin, std::optional(true));
        QVERIFY(LaunchAtLogin(store).set(false));
        QVERIFY(!QFile::exists(LoginItem::entryPath()));
        QCOMPARE(store.state().config.launchAtLogin, std::optional(false));
        QVERIFY(!LaunchAtLogin(store).shown());
    }

    void aDevelopmentSwitchOnlyStores()
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier() + QStringLiteral(".dev"));
        test::StoreFixture fixture;
        QVERIFY(LaunchAtLogin(fixture.store()).set(false));
        QCOMPARE(fixture.store().state().config.launchAtLogin, std::optional(false));
        QVERIFY(!LaunchAtLogin(fixture.store()).shown());
        QVERIFY(!QFile::exists(LoginItem::entryPath()));
    }
};

TAVRIN_TEST(LoginItemSettingsTest)
#include "LoginItemSettingsTest.moc"
