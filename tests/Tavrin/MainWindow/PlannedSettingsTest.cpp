#include "Tavrin/MainWindow/PlannedSettings.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

WibbeltConfig plannedWithMail(bool enabled, int accounts)
{
    WibbeltConfig config;
    config.mail.enabled = enabled;
    for (int i = 0; i < accounts; ++i)
        config.mail.accounts.push_back({QStringLiteral("a%1").arg(i), QStringLiteral("me%1@example.com").arg(i)});
    return config;
}

} // namespace

// The settings sections of the features still to come: their rows, and the lines of their panes.
class PlannedSettingsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sectionsAfterTheBuiltOnes()
    {
        QStringList shown;
        for (const plannedSettings::Planned& planned : plannedSettings::all()) {
            const SettingsSection& section = planned.section;
            shown << section.raw + u'|' + section.title + u'|' + section.symbol + u'|' + QString::number(section.order)
                    + u'|' + section.summary(WibbeltConfig());
            QVERIFY2(planned.notThereYet.contains(u"not there yet"_qs), qPrintable(planned.notThereYet));
        }
        QCOMPARE(shown,
                 QStringList({u"Mail|Mail|envelope|80|Off"_qs, u"TRMNL|TRMNL|display|90|Display and connection"_qs,
                              u"N3|N3|keyboard|100|Keys and connection"_qs}));
    }

    void mailSummary_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("accounts");
        QTest::addColumn<QString>("text");
        QTest::newRow("mail off, accounts kept") << false << 2 << QStringLiteral("Off");
        QTest::newRow("mail on, no account") << true << 0 << QStringLiteral("0 accounts");
        QTest::newRow("mail on, one account") << true << 1 << QStringLiteral("One account");
        QTest::newRow("mail on, three accounts") << true << 3 << QStringLiteral("3 accounts");
    }
    void mailSummary()
    {
        QFETCH(bool, enabled);
        QFETCH(int, accounts);
        QTEST(plannedSettings::mailSummary(plannedWithMail(enabled, accounts).mail), "text");
    }
};

TAVRIN_TEST(PlannedSettingsTest)
#include "PlannedSettingsTest.moc"
