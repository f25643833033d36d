/*
 * Pins the short text that settingsSummary::summary gives for a settings section under a given
 * config. The helpers build configs that differ from the default in one area, so a failing row
 * points at the field that moved the text. The rows all run through the one summary slot with the
 * same provider name and home folder, which makes section and config the only variables. A
 * separate test checks how section values turn into text and back.
 */
#include "Tavrin/MainWindow/SettingsSummary.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// addColumn and QFETCH carry values through Qt's metatype system, so both column types need a
// metatype.
Q_DECLARE_METATYPE(tavrin::SettingsSection)
Q_DECLARE_METATYPE(tavrin::WibbeltConfig)

namespace {

// Passed in as an argument, so the shortened paths do not depend on who runs the test:
// /home/ada/code is expected as ~/code.
const QString home = QStringLiteral("/home/ada");

WibbeltConfig withFolders(const QStringList& paths)
{
    WibbeltConfig config;
    for (const QString& path : paths)
        config.watchedFolders.push_back(WatchFolder::create(path));
    return config;
}

// The switch and the number of accounts are set apart from each other, so a row can have accounts
// while mail is off. Accounts count from 0: two of them are a0 and a1.
WibbeltConfig withMail(bool enabled, int accounts)
{
    WibbeltConfig config;
    config.mail.enabled = enabled;
    for (int i = 0; i < accounts; ++i)
        config.mail.accounts.push_back({QStringLiteral("a%1").arg(i), QStringLiteral("me%1@example.com").arg(i)});
    return config;
}

} // namespace

class SettingsSummaryTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summary_data()
    {
        QTest::addColumn<SettingsSection>("section");
        QTest::addColumn<WibbeltConfig>("config");
        QTest::addColumn<QString>("text");
        using S = SettingsSection;
        WibbeltConfig five;
        // Set by hand so that the 5 in the expected text must come from the config.
        five.maxActiveProjects = 5;
        QTest::newRow("general") << S::Allgemein << five
                                 << QStringLiteral("Active, login, text size, at most 5 on “Continue”");
        QTest::newRow("no folder") << S::Folder << WibbeltConfig() << QStringLiteral("No folder yet");
        QTest::newRow("one folder") << S::Folder << withFolders({QStringLiteral("/home/ada/code")})
                                    << QStringLiteral("~/code");
        QTest::newRow("two folders, no count")
            << S::Folder << withFolders({QStringLiteral("/home/ada/code"), QStringLiteral("/srv/repos")})
            << QStringLiteral("~/code · /srv/repos");
        // Two folders are named and the rest counted: 5 - 2 gives +3. /home/adam/x starts with the
        // same characters as /home/ada but lies outside it, so a bare prefix match would shorten
        // it wrongly.
        QTest::newRow("five folders: two and the rest counted")
            << S::Folder
            << withFolders({QStringLiteral("/home/ada"), QStringLiteral("/home/adam/x"), QStringLiteral("/c"),
                            QStringLiteral("/d"), QStringLiteral("/e")})
            << QStringLiteral("~ · /home/adam/x · +3");
        QTest::newRow("claude provider") << S::Provider << WibbeltConfig()
                                         << QStringLiteral("Claude Code with your subscription");
        WibbeltConfig codex;
        codex.aiProvider = QStringLiteral("codex");
        // The expected name is the one summary() hands in for each row. The Claude row gets the
        // same argument and still expects its own sentence.
        QTest::newRow("other provider: its display name") << S::Provider << codex << QStringLiteral("Codex");
        QTest::newRow("service on") << S::RovivoDienst << WibbeltConfig()
                                    << QStringLiteral("Daily, weekly, monthly, quarterly");
        WibbeltConfig serviceOff;
        serviceOff.maintenance.enabled = false;
        QTest::newRow("service off") << S::RovivoDienst << serviceOff << QStringLiteral("Off");
        // The switch outranks the accounts: two of them still read as Off.
        QTest::newRow("mail off, accounts kept") << S::Mail << withMail(false, 2) << QStringLiteral("Off");
        // Zero takes the plural form with a digit; one alone is spelled out.
        QTest::newRow("mail on, no account") << S::Mail << withMail(true, 0) << QStringLiteral("0 accounts");
        QTest::newRow("mail on, one account") << S::Mail << withMail(true, 1) << QStringLiteral("One account");
        QTest::newRow("mail on, three accounts") << S::Mail << withMail(true, 3) << QStringLiteral("3 accounts");
        QTest::newRow("github") << S::Github << WibbeltConfig() << QStringLiteral("Account and organizations");
        QTest::newRow("notifications") << S::Benachrichtigungen << WibbeltConfig()
                                       << QStringLiteral("Morning nudge, reminders");
        QTest::newRow("tools") << S::Werkzeuge << WibbeltConfig()
                               << QStringLiteral("What Tavrin uses on this Mac, one click to install");
        QTest::newRow("trmnl") << S::Trmnl << WibbeltConfig() << QStringLiteral("Display and connection");
        QTest::newRow("n3") << S::N3 << WibbeltConfig() << QStringLiteral("Keys and connection");
    }

    void summary()
    {
        QFETCH(SettingsSection, section);
        QFETCH(WibbeltConfig, config);
        QTEST(settingsSummary::summary(section, config, QStringLiteral("Codex"), home), "text");
    }

    void sectionsReadBack()
    {
        QCOMPARE(enumFromString<SettingsSection>(QStringLiteral("Überwachte Folder")), SettingsSection::Folder);
        QCOMPARE(enumToString(SettingsSection::RovivoDienst), QStringLiteral("Rovivo-Dienst"));
        // Only the exact text is read back; the lower-case word gives no section.
        QCOMPARE(enumFromString<SettingsSection>(QStringLiteral("folder")), std::nullopt);
    }
};

TAVRIN_TEST(SettingsSummaryTest)
#include "SettingsSummaryTest.moc"
