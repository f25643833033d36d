/*
 * Pins the words and limits of the settings window by calling plain functions and values, with no
 * window built. One class takes the sections from settingsPanes and compares their fixed fields,
 * their routes and the summary each gives for a WibbeltConfig; the other calls the free functions
 * of settingsTexts. Where a function has a partner ending in _data, Qt Test fills that table first
 * and then runs the function once per row, fetching columns by name. Configs and points in time
 * are made in the tests themselves, so no stored settings and no clock are read.
 */
#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Settings/SettingsTexts.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
// A table column carries its values by metatype, so the project's types and the optional date are
// declared here for addColumn and QFETCH. The macro has to stand at global scope, outside any
// namespace.
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(tavrin::SettingsSection)
Q_DECLARE_METATYPE(tavrin::WibbeltConfig)

// The settings window's own sections as routes name them and as the list and panes show them.
class SettingsSectionsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The raw text and the title are different things: the general section has raw "Allgemein" but
    // shows "General". Changing a title is a matter of wording, while changing a raw text also
    // changes the route built from it.
    void ownSections_data()
    {
        QTest::addColumn<SettingsSection>("section");
        QTest::addColumn<QStringList>("shown"); // raw text, title, symbol, order
        QTest::newRow("general") << settingsPanes::general() << QStringList{"Allgemein", "General", "gearshape", "10"};
        QTest::newRow("provider") << settingsPanes::provider()
                                  << QStringList{"KI-Provider", "AI Provider", "brain", "30"};
        QTest::newRow("notifications") << settingsPanes::notifications()
                                       << QStringList{"Benachrichtigungen", "Notifications", "bell", "50"};
        QTest::newRow("rovivo") << settingsPanes::rovivo()
                                << QStringList{"Rovivo-Dienst", "Rovivo Service",
                                               "clock.arrow.trianglehead.counterclockwise.rotate.90", "60"};
        QTest::newRow("tools") << settingsPanes::tools()
                               << QStringList{"Tools", "Tools", "wrench.and.screwdriver", "70"};
    }
    void ownSections()
    {
        QFETCH(SettingsSection, section);
        QFETCH(QStringList, shown);
        // The order number is turned into text so that all four fields fit into one list and one
        // comparison. The outer parentheses keep the commas inside the braces from being read as
        // separate macro arguments.
        QCOMPARE((QStringList{section.raw, section.title, section.symbol, QString::number(section.order)}), shown);
        // The route comes from the raw text and not from the title, so the provider section gives
        // "settings:KI-Provider".
        QCOMPARE(settingsPanes::route(section), "settings:" + section.raw);
    }

    void summary_data()
    {
        QTest::addColumn<SettingsSection>("section");
        QTest::addColumn<WibbeltConfig>("config");
        QTest::addColumn<QString>("text");
        // The limit is set by hand so that the "at most 5" of the first row does not depend on the
        // default of maxActiveProjects.
        WibbeltConfig five;
        five.maxActiveProjects = 5;
        QTest::newRow("general") << settingsPanes::general() << five
                                 << QStringLiteral("Active, login, text size, at most 5 on “Continue”");
        // An untouched WibbeltConfig has to give the Claude text, so this row also pins the
        // default provider.
        QTest::newRow("claude provider") << settingsPanes::provider() << WibbeltConfig()
                                         << QStringLiteral("Claude Code with your subscription");
        WibbeltConfig codex;
        codex.aiProvider = QStringLiteral("codex");
        QTest::newRow("other provider: its display name")
            << settingsPanes::provider() << codex << QStringLiteral("Codex");
        // Here too the default config is part of the check: maintenance counts as enabled unless
        // it is switched off, as the next config does.
        QTest::newRow("service on") << settingsPanes::rovivo() << WibbeltConfig()
                                    << QStringLiteral("Daily, weekly, monthly, quarterly");
        WibbeltConfig serviceOff;
        serviceOff.maintenance.enabled = false;
        QTest::newRow("service off") << settingsPanes::rovivo() << serviceOff << QStringLiteral("Off");
        QTest::newRow("notifications") << settingsPanes::notifications() << WibbeltConfig()
                                       << QStringLiteral("Morning nudge, reminders");
        QTest::newRow("tools") << settingsPanes::tools() << WibbeltConfig()
                               << QStringLiteral("What Tavrin uses on this computer, one click to install");
    }
    void summary()
    {
        QFETCH(SettingsSection, section);
        QFETCH(WibbeltConfig, config);
        // QTEST looks up the expected value in the "text" column itself, which is why that column
        // is not fetched above.
        QTEST(section.summary(config), "text");
    }
};

// The texts and value rules of the panes.
class SettingsTextsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lastRun_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("date");
        QTest::addColumn<QString>("text");
        // This moment must stay equal to the one in lastRun(), because the row's date is counted
        // back from it: 1,800,000,000 - 10,800 seconds is exactly three hours earlier. If only one
        // of the two changes, "3 hours ago" no longer fits.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
        QTest::newRow("never") << std::optional<QDateTime>() << "never";
        QTest::newRow("three hours") << std::optional(now.addSecs(-3 * 3600)) << "3 hours ago";
    }
    void lastRun()
    {
        QFETCH(std::optional<QDateTime>, date);
        QFETCH(QString, text);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
        // The current time is passed in, so the distance between the two dates is the same
        // whenever the test runs.
        QCOMPARE(settingsTexts::lastRun(date, now), text);
    }

    void lastScan()
    {
        // A missing date has its own full wording here, unlike the bare "never" of lastRun.
        QCOMPARE(settingsTexts::lastScan(std::nullopt), QStringLiteral("Never scanned"));
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
        const QString text = settingsTexts::lastScan(at);
        // The expected text is built with the default locale and the local time zone, so the test
        // holds on machines set up differently. What it fixes is the form: long date, then " at ",
        // then short time.
        QCOMPARE(text,
                 QLocale().toString(at.toLocalTime().date(), QLocale::LongFormat) + " at "
                     + QLocale().toString(at.toLocalTime().time(), QLocale::ShortFormat));
    }

    // Known providers map to a display name. The last row shows the fallback: "mystery" is not
    // repeated to the user but becomes "jcode", the same name the jcode provider has.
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

    // The rows sit one step outside a limit or on an allowed value: 0 is raised to 1 and 51
    // lowered to 50 for active projects, 6 notices become 5, while 0 notices and a budget of 17
    // stay as they are. The qint64 casts are needed because Qt Test checks each value's type
    // against its column.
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

TAVRIN_TEST(SettingsSectionsTest)
TAVRIN_TEST(SettingsTextsTest)

#include "SettingsTest.moc"
