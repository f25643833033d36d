#include "Tavrin/Lifecycle/GitHubSettings.h"
#include "Tavrin/Lifecycle/InventoryReload.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <memory>

using namespace tavrin;

// The GitHub section's row and the texts and value rules of its pane.
class GitHubSettingsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void section()
    {
        const SettingsSection section = gitHubSettings::section();
        QCOMPARE((QStringList{section.raw, section.title, section.symbol}), (QStringList{"GitHub", "GitHub", "globe"}));
        QCOMPARE(section.order, 40);
        QCOMPARE(section.summary(WibbeltConfig()), QStringLiteral("Account and organizations"));
    }

    void organizations_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << "" << QStringList() << "";
        QTest::newRow("one") << "acme" << QStringList{"acme"} << "acme";
        QTest::newRow("blanks, empty piece, same name in other case")
            << " acme , ,Beta,ACME,  beta " << QStringList{"acme", "Beta"} << "acme, Beta";
        QTest::newRow("commas at both ends") << ",acme,,tools," << QStringList{"acme", "tools"} << "acme, tools";
        QTest::newRow("only blanks and commas") << " , \t,\n" << QStringList() << "";
        QTest::newRow("typing the next name") << "acme, " << QStringList{"acme"} << "acme";
    }
    void organizations()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, stored);
        QFETCH(QString, shown);
        QCOMPARE(gitHubSettings::organizations(field), stored);
        QCOMPARE(gitHubSettings::organizationsField(stored), shown);
    }

    void inventoryStatus()
    {
        QCOMPARE(gitHubSettings::inventoryStatus(12, 3, std::nullopt), QStringLiteral("Not loaded yet"));
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
        const QString status = gitHubSettings::inventoryStatus(12, 3, at);
        QVERIFY2(status.startsWith("12 repos · 3 of them not on this computer · loaded "), qPrintable(status));
        QVERIFY2(status.contains(QLocale().toString(at.toLocalTime().time(), QLocale::ShortFormat)),
                 qPrintable(status));
    }
};

// When typing in the GitHub fields loads the inventory.
class InventoryReloadTest final : public QObject {
    Q_OBJECT

    struct Loads {
        bool loading = false;
        int started = 0;
        std::unique_ptr<InventoryReload> reload;
        int asked = 0; // how often the reload asked whether a load runs
        Loads()
            : reload(std::make_unique<InventoryReload>(
                [this] {
                    ++asked;
                    return loading;
                },
                [this] { ++started; }, 40))
        {
        }
    };

private Q_SLOTS:
    void typingLoadsOnceAfterThePause()
    {
        Loads loads;
        for (int key = 0; key < 5; ++key) {
            loads.reload->edited();
            QTest::qWait(10); // the keystrokes come 10 ms apart, within the pause
        }
        QCOMPARE(loads.started, 0);
        QTRY_COMPARE(loads.started, 1);
        // A load per keystroke would start within the 40 ms pause after it; nothing marks that none will.
        QVERIFY(!QTest::qWaitFor([&loads] { return loads.started > 1; }, 100));
        QVERIFY(!loads.reload->waiting());
    }

    void aPauseEndingDuringALoadLoadsOnceMoreAfterIt()
    {
        Loads loads;
        loads.loading = true;
        loads.reload->edited();
        loads.reload->edited();
        QTRY_COMPARE(loads.asked, 1); // the pause ended and found the load under way
        QCOMPARE(loads.started, 0); // the load under way read the fields before the edits
        QVERIFY(loads.reload->waiting());
        loads.loading = false;
        loads.reload->loadEnded();
        QCOMPARE(loads.started, 1);
        loads.reload->loadEnded(); // a second end of load asks for nothing more
        QCOMPARE(loads.started, 1);
        QVERIFY(!loads.reload->waiting());
    }

    void theEndOfALoadAloneLoadsNothing()
    {
        Loads loads;
        loads.reload->loadEnded();
        QVERIFY(tavrin::test::handleQueuedCalls(loads.reload.get()));
        QVERIFY(!loads.reload->waiting());
        QCOMPARE(loads.started, 0);
    }
};

TAVRIN_TEST(GitHubSettingsTest)
TAVRIN_TEST(InventoryReloadTest)

#include "GitHubSettingsTest.moc"
