#include "Tavrin/Settings/InventoryReload.h"
#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Settings/SettingsTexts.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using S = SettingsSection;

Q_DECLARE_METATYPE(std::optional<QDateTime>)

// The sections as routes name them and as the list and panes show them.
class SettingsSectionsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sectionsInListOrder()
    {
        QStringList titles;
        QStringList raw;
        for (S section : settingsPanes::all) {
            titles << settingsPanes::title(section);
            raw << settingsPanes::rawValue(section);
        }
        QCOMPARE(titles,
                 QStringList({"General", "Watched Folders", "AI Provider", "GitHub", "Notifications", "Rovivo Service",
                              "Tools", "Mail", "TRMNL", "N3"}));
        QCOMPARE(raw,
                 QStringList({"Allgemein", "Überwachte Folder", "KI-Provider", "GitHub", "Benachrichtigungen",
                              "Rovivo-Dienst", "Tools", "Mail", "TRMNL", "N3"}));
        QCOMPARE(settingsPanes::route(S::RovivoDienst), QStringLiteral("settings:Rovivo-Dienst"));
        QCOMPARE(settingsPanes::heading(S::RovivoDienst),
                 (settingsPanes::PaneHeading{"Rovivo Service", "clock.arrow.trianglehead.counterclockwise.rotate.90"}));
        QCOMPARE(settingsPanes::heading(S::Provider), (settingsPanes::PaneHeading{"AI Provider", "brain"}));
    }

    void rawValueMatchesExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<S>>("section");
        QTest::newRow("general") << "Allgemein" << std::optional(S::Allgemein);
        QTest::newRow("lower case") << "allgemein" << std::optional<S>();
        QTest::newRow("empty") << "" << std::optional<S>();
        QTest::newRow("trailing blank") << "Allgemein " << std::optional<S>();
        QTest::newRow("folders with umlaut") << "Überwachte Folder" << std::optional(S::Folder);
        QTest::newRow("folders spelt Ue") << "Ueberwachte Folder" << std::optional<S>();
        QTest::newRow("folders without blank") << "ÜberwachteFolder" << std::optional<S>();
        QTest::newRow("provider") << "KI-Provider" << std::optional(S::Provider);
        QTest::newRow("title is no raw value") << "AI Provider" << std::optional<S>();
    }
    void rawValueMatchesExactly()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<S>, section);
        QCOMPARE(settingsPanes::fromRawValue(text), section);
    }
};

// The texts and value rules of the panes.
class SettingsTextsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QCOMPARE(settingsTexts::organizations(field), stored);
        QCOMPARE(settingsTexts::organizationsField(stored), shown);
    }

    void inventoryStatus()
    {
        QCOMPARE(settingsTexts::inventoryStatus(12, 3, std::nullopt), QStringLiteral("Not loaded yet"));
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
        const QString status = settingsTexts::inventoryStatus(12, 3, at);
        QVERIFY2(status.startsWith("12 repos · 3 of them not on this Mac · loaded "), qPrintable(status));
        QVERIFY2(status.contains(QLocale().toString(at.toLocalTime().time(), QLocale::ShortFormat)),
                 qPrintable(status));
    }

    void lastRun_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("date");
        QTest::addColumn<QString>("text");
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
        QTest::newRow("never") << std::optional<QDateTime>() << "never";
        QTest::newRow("three hours") << std::optional(now.addSecs(-3 * 3600)) << "3 hours ago";
    }
    void lastRun()
    {
        QFETCH(std::optional<QDateTime>, date);
        QFETCH(QString, text);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
        QCOMPARE(settingsTexts::lastRun(date, now), text);
    }

    void lastScan()
    {
        QCOMPARE(settingsTexts::lastScan(std::nullopt), QStringLiteral("Never scanned"));
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
        const QString text = settingsTexts::lastScan(at);
        QCOMPARE(text,
                 QLocale().toString(at.toLocalTime().date(), QLocale::LongFormat) + " at "
                     + QLocale().toString(at.toLocalTime().time(), QLocale::ShortFormat));
    }

    void providerName_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("name");
        QTest::newRow("claude") << "claude"
                                << "Claude";
        QTest::newRow("codex") << "codex"
                               << "Codex";
        QTest::newRow("openai") << "openai"
                                << "your AI endpoint";
        QTest::newRow("jcode") << "jcode"
                               << "jcode";
        QTest::newRow("anything else") << "mystery"
                                       << "jcode";
    }
    void providerName()
    {
        QFETCH(QString, provider);
        QFETCH(QString, name);
        QCOMPARE(settingsTexts::providerName(provider), name);
    }

    void clamped_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("low");
        QTest::addColumn<qint64>("high");
        QTest::addColumn<qint64>("kept");
        QTest::newRow("active below 1") << qint64(0) << settingsTexts::maxActiveLow << settingsTexts::maxActiveHigh
                                        << qint64(1);
        QTest::newRow("active above 50") << qint64(51) << settingsTexts::maxActiveLow << settingsTexts::maxActiveHigh
                                         << qint64(50);
        QTest::newRow("notices at 0") << qint64(0) << settingsTexts::noticesLow << settingsTexts::noticesHigh
                                      << qint64(0);
        QTest::newRow("notices above 5") << qint64(6) << settingsTexts::noticesLow << settingsTexts::noticesHigh
                                         << qint64(5);
        QTest::newRow("budget inside") << qint64(17) << settingsTexts::budgetLow << settingsTexts::budgetHigh
                                       << qint64(17);
    }
    void clamped()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, low);
        QFETCH(qint64, high);
        QFETCH(qint64, kept);
        QCOMPARE(settingsTexts::clamped(value, low, high), kept);
    }

    void versionLine()
    {
        QCOMPARE(settingsTexts::versionLine("1.4.2"), QStringLiteral("Version 1.4.2"));
        QCOMPARE(settingsTexts::versionLine(""), QStringLiteral("Version ?"));
    }
};

// When typing in the GitHub fields loads the inventory.
class InventoryReloadTest final : public QObject {
    Q_OBJECT

    struct Loads {
        bool loading = false;
        int started = 0;
        std::unique_ptr<InventoryReload> reload;
        Loads() : reload(std::make_unique<InventoryReload>([this] { return loading; }, [this] { ++started; }, 40)) {}
    };

private Q_SLOTS:
    void typingLoadsOnceAfterThePause()
    {
        Loads loads;
        for (int key = 0; key < 5; ++key) {
            loads.reload->edited();
            QTest::qWait(10);
        }
        QCOMPARE(loads.started, 0);
        QTRY_COMPARE(loads.started, 1);
        QTest::qWait(100);
        QCOMPARE(loads.started, 1);
        QVERIFY(!loads.reload->waiting());
    }

    void aPauseEndingDuringALoadLoadsOnceMoreAfterIt()
    {
        Loads loads;
        loads.loading = true;
        loads.reload->edited();
        loads.reload->edited();
        QTest::qWait(100);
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
        QTest::qWait(80);
        QCOMPARE(loads.started, 0);
    }
};

TAVRIN_TEST(SettingsSectionsTest)
TAVRIN_TEST(SettingsTextsTest)
TAVRIN_TEST(InventoryReloadTest)

#include "SettingsTest.moc"
