/*
 * Checks how values stored in a defaults domain become a BetaSettings record, and how that record
 * becomes the kit's configuration. The tests write raw values under the setting keys, or write
 * none, then call BetaSettings::read and compare the fields. Addresses get the closest look, since
 * read filters them by scheme and host. No state is shared between tests: each one works on a
 * domain it has just made.
 */
#include "Tavrin/Beta/BetaSettings.h"
#include "common/Defaults.h"
#include "tests/support/TestRegistry.h"

#include <QUuid>
#include <QtTest>

using namespace tavrin;

namespace {

// The random UUID in the name keeps values left by another test or an earlier run out of the
// reads; the check of the built-in values depends on that.
Defaults freshDomain()
{
    return Defaults(u"beta-settings-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces));
}

} // namespace

// What the beta testing reads of the defaults, and the kit configuration it makes.
class BetaSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nothingSetGivesTheDefaultsAndNoAddress()
    {
        // The domain is a temporary that is gone after this statement, so the record must hold its
        // own values.
        const BetaSettings settings = BetaSettings::read(freshDomain());
        QVERIFY(!settings.developerLiveLink);
        QVERIFY(!settings.betaTester);
        QVERIFY(settings.serviceAddress.isEmpty());
        QCOMPARE(settings.projectId, u"3f1d9c42-7a0e-4b58-9d21-c6e0a4b7f583"_qs);
        QCOMPARE(settings.testerCode, u"KESTREL-BIRCHAM"_qs);
        QCOMPARE(settings.issuesAddress.scheme(), u"https"_qs);
    }

    void theServiceAddress_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("TLS") << u"https://testers.example.org"_qs << u"https://testers.example.org"_qs;
        QTest::newRow("plain to loopback") << u"http://127.0.0.1:4711"_qs << u"http://127.0.0.1:4711"_qs;
        QTest::newRow("plain elsewhere") << u"http://testers.example.org"_qs << QString();
        QTest::newRow("another scheme") << u"file:///etc/passwd"_qs << QString();
        QTest::newRow("blank") << u"   "_qs << QString();
    }
    void theServiceAddress()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        Defaults defaults = freshDomain();
        // The write is checked because a failed one would also read back empty, and the rows that
        // expect a rejected address would pass for the wrong reason.
        QVERIFY(defaults.setValue(QString::fromUtf16(BetaSettings::serviceAddressKey), written));
        QCOMPARE(BetaSettings::read(defaults).serviceAddress.toString(), read);
    }

    void theIssueTrackerTakesOnlyAWebAddress()
    {
        Defaults defaults = freshDomain();
        QVERIFY(defaults.setValue(QString::fromUtf16(BetaSettings::issuesAddressKey),
                                  u"https://tracker.example.org/new"_qs));
        QCOMPARE(BetaSettings::read(defaults).issuesAddress, QUrl(u"https://tracker.example.org/new"_qs));
        // This overwrites the good address under the same key, so the next check shows that a
        // rejected value falls back to the built-in tracker, not to the last good one.
        QVERIFY(defaults.setValue(QString::fromUtf16(BetaSettings::issuesAddressKey), u"javascript:alert(1)"_qs));
        QCOMPARE(BetaSettings::read(defaults).issuesAddress,
                 QUrl(QString::fromUtf16(BetaSettings::defaultIssuesAddress)));
    }

    void theKitConfigurationFollowsTheSettings()
    {
        Defaults defaults = freshDomain();
        QVERIFY(defaults.setValue(QString::fromUtf16(BetaSettings::developerLiveLinkKey), true));
        QVERIFY(defaults.setValue(QString::fromUtf16(BetaSettings::projectIdKey), u"proj-7"_qs));
        QVERIFY(defaults.setValue(QString::fromUtf16(BetaSettings::serviceAddressKey), u"https://t.example.org"_qs));
        const quillon::QuillonKitConfig config = BetaSettings::read(defaults).kitConfig();
        QCOMPARE(config.projectId, u"proj-7"_qs);
        // No tester code was written above, so the built-in one must reach the configuration
        // beside the three written values.
        QCOMPARE(config.testerCode, u"KESTREL-BIRCHAM"_qs);
        QCOMPARE(config.apiBaseURL, QUrl(u"https://t.example.org"_qs));
        QVERIFY(config.enableLiveLink);
        QVERIFY(config.captureScreenViews && config.captureTapEvents && config.captureErrors && config.captureCrashes);
        QVERIFY(config.syncSessions);
        QVERIFY(!config.crashAutoUpload);
        QCOMPARE(config.weeklySubmissionDay, 7);
    }

    void theTestersOwnOverlaySwitch()
    {
        Defaults defaults = freshDomain();
        QVERIFY(!BetaSettings::read(defaults).testerOverlay);
        QVERIFY(defaults.setValue(QString::fromUtf16(BetaSettings::testerOverlayKey), true));
        QVERIFY(BetaSettings::read(defaults).testerOverlay);
        // The overlay switch must leave the developer's switch off: the two are separate settings.
        QVERIFY(!BetaSettings::read(defaults).developerLiveLink);
    }

    void aVerifiedTesterIsRemembered()
    {
        Defaults defaults = freshDomain();
        betaSettings::rememberTester(defaults);
        QVERIFY(BetaSettings::read(defaults).betaTester);
    }
};

TAVRIN_TEST(BetaSettingsTest)
#include "BetaSettingsTest.moc"
