/*
 * Checks the rules that turn settings into behaviour, without starting a kit: which hosts count as
 * local, which channel the build facts give, how settings are bounded, chosen and copied, and
 * which addresses may be contacted. Where a slot has a _data companion, Qt Test runs that first
 * and then calls the slot once per row. QFETCH finds a column by its name and type, so both halves
 * must agree on these. Each slot builds its own values, so no state passes from one row to the
 * next.
 */
#include "QuillonKit/QVNChannel.h"
#include "QuillonKit/QuillonKitConfig.h"
#include "QuillonKit/Wire/ServiceAddress.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;

// Table columns travel through Qt's meta-type system, which these lines tell about the two enums.
// The macro specialises a template in the global namespace, so it stands outside any namespace and
// spells the types in full.
Q_DECLARE_METATYPE(tavrin::quillon::QVNEnvironment)
Q_DECLARE_METATYPE(tavrin::quillon::QVNChannel)

class KitConfigTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void environmentFollowsTheHost_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QVNEnvironment>("expected");
        const auto local = QVNEnvironment::local;
        const auto prod = QVNEnvironment::prod;
        QTest::newRow("localhost") << "http://localhost:8080" << local;
        // QUrl lowers the case of a host as it parses, so this row must end like the one above.
        QTest::newRow("LOCALHOST") << "http://LOCALHOST" << local;
        QTest::newRow(".local") << "https://printer.local" << local;
        QTest::newRow(".lan") << "https://nas.lan" << local;
        QTest::newRow("127.") << "http://127.0.0.1" << local;
        QTest::newRow("10.") << "https://10.1.2.3" << local;
        QTest::newRow("192.168.") << "https://192.168.0.20" << local;
        // The private 172 block covers second numbers 16 to 31. Both ends are local here, and 15
        // and 32, one step outside on either side, are prod.
        QTest::newRow("172.16") << "https://172.16.0.1" << local;
        QTest::newRow("172.31") << "https://172.31.255.255" << local;
        QTest::newRow("172.15") << "https://172.15.0.1" << prod;
        QTest::newRow("172.32") << "https://172.32.0.1" << prod;
        // A second part that is no number, or is empty, must fall through to prod instead of being
        // taken for a number in the range.
        QTest::newRow("172.x") << "https://172.x.0.1" << prod;
        QTest::newRow("172 dot") << "https://172." << prod;
        // Names match exactly: a trailing dot makes a different host, and "local" without a dot
        // before it does not end in ".local".
        QTest::newRow("localhost dot") << "https://localhost." << prod;
        QTest::newRow("bare local") << "https://local" << prod;
        QTest::newRow("192.169") << "https://192.169.0.1" << prod;
        // The "10." rule looks at the start of the host text, so a name that begins this way is
        // local too.
        QTest::newRow("10.example.org") << "https://10.example.org" << local;
        // Without a host there is nothing to match, and prod is what remains.
        QTest::newRow("no host") << "file:///tmp/x" << prod;
        QTest::newRow("empty") << "" << prod;
        QTest::newRow("service") << "https://api.example.com" << prod;
    }
    void environmentFollowsTheHost()
    {
        QFETCH(QString, url);
        QFETCH(QVNEnvironment, expected);
        // Comparing the names rather than the enum values lets a failed row print both in words.
        QCOMPARE(toString(deriveEnvironment(QUrl(url))), toString(expected));
    }

    void channelIsReadFromTheBuildFacts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("isDebug");
        QTest::addColumn<QVNChannel>("expected");
        // Case and surrounding white space do not count: " Beta\n" is read as beta.
        QTest::newRow("padded Beta") << QVariant(u" Beta\n"_qs) << false << QVNChannel::beta;
        QTest::newRow("STORE, debug") << QVariant(u"STORE"_qs) << true << QVNChannel::store;
        // A word that names no channel counts as no answer, so the debug switch decides: beta with
        // it, store without. A recognised word wins over the switch, as the STORE row above shows.
        QTest::newRow("other word, debug") << QVariant(u"preview"_qs) << true << QVNChannel::beta;
        QTest::newRow("other word") << QVariant(u"preview"_qs) << false << QVNChannel::store;
        QTest::newRow("a boolean") << QVariant(true) << true << QVNChannel::beta;
        QTest::newRow("missing") << QVariant() << false << QVNChannel::store;
    }
    void channelIsReadFromTheBuildFacts()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, isDebug);
        QFETCH(QVNChannel, expected);
        QVariantMap info;
        // The "missing" row carries an invalid QVariant. Its key is left out altogether, so
        // resolve() sees a map without the entry rather than an entry without a value.
        if (value.isValid())
            info.insert(u"QVNChannel"_qs, value);
        QCOMPARE(channel::toString(channel::resolve(info, isDebug)), channel::toString(expected));
    }

    void noBuildFactsFallBackOnTheDebugSwitch()
    {
        // Having no facts at all is a different input from having facts without the key, but it
        // ends at the same debug switch.
        QVERIFY(channel::resolve(std::nullopt, true) == QVNChannel::beta);
        QVERIFY(channel::resolve(std::nullopt, false) == QVNChannel::store);
    }

    void submissionDayIsClamped_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("expected");
        // The valid days are 1 to 7. The rows sit on both limits and just beyond them: 0 becomes 1
        // and 8 becomes 7, with no wrapping round to the other end of the week.
        QTest::newRow("-3") << -3 << 1;
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("7") << 7 << 7;
        QTest::newRow("8") << 8 << 7;
    }
    void submissionDayIsClamped()
    {
        QFETCH(int, day);
        QFETCH(int, expected);
        QuillonKitConfig config;
        config.weeklySubmissionDay = day;
        // The bounded day is in the value clamped() returns. copyWith bounds the day by itself, so
        // 8 comes out as 7 there without a further call.
        QCOMPARE(config.clamped().weeklySubmissionDay, expected);
        QCOMPARE(QuillonKitConfig().copyWith({.weeklySubmissionDay = day}).weeklySubmissionDay, expected);
    }

    void localFirstUsesTheDevelopmentPairOnlyWhenForced_data()
    {
        QTest::addColumn<std::optional<bool>>("forceLocal");
        QTest::addColumn<bool>("development");
        // The switch has three states, and an absent one must act like false: development is never
        // chosen by default.
        QTest::newRow("absent") << std::optional<bool>() << false;
        QTest::newRow("false") << std::optional<bool>(false) << false;
        QTest::newRow("true") << std::optional<bool>(true) << true;
    }
    void localFirstUsesTheDevelopmentPairOnlyWhenForced()
    {
        QFETCH(std::optional<bool>, forceLocal);
        QFETCH(bool, development);
        const QuillonKitConfig::Pair prod{u"p-prod"_qs, QUrl(u"https://api.example.com"_qs)};
        const QuillonKitConfig::Pair dev{u"p-dev"_qs, QUrl(u"http://127.0.0.1:9000"_qs)};
        QuillonKitConfig switches;
        switches.syncSessions = true;
        // Day 9 is out of range, so the 7 expected below shows that localFirst bounds the switches
        // it takes over instead of passing them on as they are.
        switches.weeklySubmissionDay = 9;
        const auto config = QuillonKitConfig::localFirst(prod, dev, u"CODE"_qs, forceLocal, switches);
        // Project, address and debug mode change together, so one pair's project never goes with
        // the other pair's address.
        QCOMPARE(config.projectId, development ? dev.projectId : prod.projectId);
        QCOMPARE(config.apiBaseURL, development ? dev.apiBaseURL : prod.apiBaseURL);
        QCOMPARE(config.debugMode, development);
        QCOMPARE(config.testerCode, u"CODE"_qs);
        QVERIFY(config.syncSessions);
        QCOMPARE(config.weeklySubmissionDay, 7);
    }

    void copyWithKeepsWhatIsNotGiven()
    {
        QuillonKitConfig config;
        config.projectId = u"p"_qs;
        config.testerCode = u"c"_qs;
        config.apiBaseURL = QUrl(u"https://api.example.com"_qs);
        config.captureErrors = true;
        config.weeklySubmissionDay = 3;
        config.bundleIdOverride = u"org.example.app"_qs;
        // An empty set of changes must give an equal configuration. This holds because day 3 is
        // within 1 to 7; copyWith would change a day outside that range.
        QCOMPARE(config.copyWith({}), config);
        // False is a given value here and must replace true: a field counts as given by being
        // present, not by what it holds. Designated initialisers have to follow the order in which
        // the fields are declared.
        const auto changed = config.copyWith({.testerCode = u"d"_qs, .captureErrors = false});
        QCOMPARE(changed.testerCode, u"d"_qs);
        QVERIFY(!changed.captureErrors);
        QCOMPARE(changed.bundleIdOverride, config.bundleIdOverride);
        QCOMPARE(changed.projectId, config.projectId);
    }

    void theSettingsStartFromTheGivenProjectAndCode()
    {
        QCOMPARE(QString::fromUtf16(QuillonKitConfig::defaultProjectId), u"3f1d9c42-7a0e-4b58-9d21-c6e0a4b7f583"_qs);
        QCOMPARE(QString::fromUtf16(QuillonKitConfig::defaultTesterCode), u"KESTREL-BIRCHAM"_qs);
        // The service address has none: an unset kit has nowhere to send.
        QVERIFY(QuillonKitConfig().apiBaseURL.isEmpty());
    }

    void onlyTlsOrLoopbackAddressesAreContacted_data()
    {
        QTest::addColumn<QString>("url");
        // Each address is put to both rules. They accept different schemes, http and https for the
        // service, ws and wss for the live link, so no row is true in both columns.
        QTest::addColumn<bool>("service");
        QTest::addColumn<bool>("liveLink");
        QTest::newRow("https") << "https://api.example.com/v1" << true << false;
        QTest::newRow("HTTPS") << "HTTPS://api.example.com" << true << false;
        QTest::newRow("http remote") << "http://api.example.com" << false << false;
        // A LAN address counts as local when the environment is derived, but that does not permit
        // plain http to it. Only loopback, in the three spellings below, may go without TLS.
        QTest::newRow("http on a LAN") << "http://192.168.0.20:8080" << false << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080" << true << false;
        QTest::newRow("http localhost") << "http://localhost:8080" << true << false;
        QTest::newRow("http ::1") << "http://[::1]:8080" << true << false;
        QTest::newRow("wss") << "wss://live.example.com/x" << false << true;
        QTest::newRow("ws remote") << "ws://live.example.com/x" << false << false;
        QTest::newRow("ws loopback") << "ws://127.0.0.1:9/x" << false << true;
        QTest::newRow("ftp") << "ftp://api.example.com" << false << false;
        // The scheme alone is not enough: https without a host is refused.
        QTest::newRow("no host") << "https:///v1" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void onlyTlsOrLoopbackAddressesAreContacted()
    {
        QFETCH(QString, url);
        QFETCH(bool, service);
        QFETCH(bool, liveLink);
        QCOMPARE(serviceAddress::isAllowedServiceBase(QUrl(url)), service);
        QCOMPARE(serviceAddress::isAllowedLiveLink(QUrl(url)), liveLink);
    }
};

// The class is defined in a .cpp file, so moc's output for its Q_OBJECT has to be included here,
// after the class.
TAVRIN_TEST(KitConfigTest)
#include "KitConfigTest.moc"
