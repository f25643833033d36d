/*
 * Checks the rules around a push that need no network: which address is accepted, what the JSON
 * body looks like, which application may post and to which host, and where the address is stored.
 * The first three are tested as plain functions from input to result, mostly with tables of rows.
 * The keychain test puts a keychain in memory in place and switches the process's bundle
 * identifier, because the name of the stored item is made from it. It has to put the identifier
 * back when it is done.
 */
#include "Tavrin/Display/Trmnl/TrmnlWebhook.h"
#include "Tavrin/Display/Trmnl/TrmnlEndpoint.h"
#include "Tavrin/Display/Trmnl/TrmnlKeychain.h"
#include "common/Locations.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;

namespace {

// An example host is enough here, as validURL is told which host to accept.
const QString hookHost = u"display.example"_qs;
const QString hookUuid = u"0f8fad5b-d9cb-469f-a165-70867728950e"_qs;
const QString hookText = u"https://display.example/api/custom_plugins/"_qs + hookUuid;

} // namespace

// Which texts are a hookText, the body posted to it, who may post, and where the hookText is kept.
class TrmnlWebhookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyThePluginsAddressIsAWebhook_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << hookText << true;
        // The UUID may be in either case, while scheme and host must be in small letters, as two
        // of the rows below show.
        QTest::newRow("capital UUID") << u"https://display.example/api/custom_plugins/"_qs + hookUuid.toUpper() << true;
        QTest::newRow("http") << u"http://display.example/api/custom_plugins/"_qs + hookUuid << false;
        // QUrl turns the scheme and the host into small letters when it parses them, so a check of
        // the parsed URL alone would let this row and the one with the host in capitals through.
        QTest::newRow("HTTPS written in capitals")
            << u"HTTPS://display.example/api/custom_plugins/"_qs + hookUuid << false;
        QTest::newRow("port 443") << u"https://display.example:443/api/custom_plugins/"_qs + hookUuid << false;
        QTest::newRow("user") << u"https://me@display.example/api/custom_plugins/"_qs + hookUuid << false;
        QTest::newRow("user and password")
            << u"https://me:pw@display.example/api/custom_plugins/"_qs + hookUuid << false;
        QTest::newRow("query") << hookText + u"?a=1"_qs << false;
        // Nothing follows the question mark, but QUrl tells an empty query from a missing one, and
        // so must the check.
        QTest::newRow("bare ?") << hookText + u"?"_qs << false;
        QTest::newRow("fragment") << hookText + u"#x"_qs << false;
        QTest::newRow("trailing /") << hookText + u"/"_qs << false;
        QTest::newRow("other host") << u"https://evil.example/api/custom_plugins/"_qs + hookUuid << false;
        QTest::newRow("host in capitals") << u"https://DISPLAY.example/api/custom_plugins/"_qs + hookUuid << false;
        QTest::newRow("other prefix") << u"https://display.example/api/plugins/"_qs + hookUuid << false;
        QTest::newRow("UUID without hyphens")
            << u"https://display.example/api/custom_plugins/"_qs + QString(hookUuid).remove(u'-') << false;
        // Dropping the last character leaves 11 digits in the last group, which needs 12.
        QTest::newRow("a digit missing") << hookText.chopped(1) << false;
        QTest::newRow("more after the UUID") << hookText + u"/more"_qs << false;
        QTest::newRow("only spaces") << u"   "_qs << false;
        // %5F is an encoded underscore, so the decoded path is the right one and the address is
        // accepted.
        QTest::newRow("percent-encoded prefix")
            << u"https://display.example/api/custom%5Fplugins/"_qs + hookUuid << true;
    }
    void onlyThePluginsAddressIsAWebhook()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(TrmnlWebhook::validURL(text, hookHost).has_value(), valid);
    }

    void theWhiteSpaceAroundIsDropped()
    {
        // The trimmed text must come back unchanged otherwise, so that what is posted to is what
        // the user pasted.
        const std::optional<QUrl> url = TrmnlWebhook::validURL(u" "_qs + hookText + u"\n"_qs, hookHost);
        QVERIFY(url);
        QCOMPARE(url->toString(), hookText);
    }

    void theBodyHoldsTheVariablesAsStrings()
    {
        const QJsonDocument body = QJsonDocument::fromJson(TrmnlWebhook::body({{u"a"_qs, u"b"_qs}}));
        QCOMPARE(body.object(), (QJsonObject{{u"merge_variables"_qs, QJsonObject{{u"a"_qs, u"b"_qs}}}}));
        // Only the compact form of the JSON has no line breaks; the indented form would put one
        // after the opening brace.
        QVERIFY(!TrmnlWebhook::body({{u"a"_qs, u"b"_qs}}).contains('\n'));
    }

    // Each row fills either the host or the refusal, never both: where there is a host nothing is
    // refused, and where there is none the user is told why.
    void onlyTheReleaseApplicationPostsToTheService_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("endpoint");
        // What the display pane says instead of sending.
        QTest::addColumn<QString>("refusal");
        const QString testInstance = u"Sending is unavailable in a test instance."_qs;
        const QString notRelease = u"Sending is off in this build: only the release build posts to the display."_qs;
        const QString release = locations::releaseBundleIdentifier();
        QTest::newRow("release") << release << QStringList{} << TrmnlPolicy::serviceHost() << QString();
        QTest::newRow("release under the bridge")
            << release << QStringList{u"WIBBELT_BRIDGE=1"_qs} << QString() << testInstance;
        // The variable being there is not enough: with the value 0 the release posts as if it were
        // unset.
        QTest::newRow("release, bridge not 1")
            << release << QStringList{u"WIBBELT_BRIDGE=0"_qs} << TrmnlPolicy::serviceHost() << QString();
        QTest::newRow("development build")
            << locations::developmentBundleIdentifier() << QStringList{} << QString() << notRelease;
        QTest::newRow("no bundle") << QString() << QStringList{} << QString() << testInstance;
        QTest::newRow("test bundle without a test host")
            << release + u".rovivotest"_qs << QStringList{} << QString() << testInstance;
        // The bridge does not stop this bundle, as long as a test host is named; the row above
        // shows that without one it has nowhere to post.
        QTest::newRow("test bundle posts to its test server")
            << release + u".rovivotest"_qs
            << QStringList{u"WIBBELT_BRIDGE=1"_qs, u"TAVRIN_TRMNL_TEST_HOST=localhost"_qs} << u"localhost"_qs
            << QString();
        QTest::newRow("a test hookHost is nothing to the release")
            << release << QStringList{u"TAVRIN_TRMNL_TEST_HOST=localhost"_qs} << TrmnlPolicy::serviceHost()
            << QString();
    }
    void onlyTheReleaseApplicationPostsToTheService()
    {
        QFETCH(QString, bundle);
        QFETCH(QStringList, environment);
        QFETCH(QString, endpoint);
        QFETCH(QString, refusal);
        QProcessEnvironment variables;
        // Splits at the first equals sign only: "A=b=c" would give the name A and the value "b=c".
        for (const QString& pair : environment)
            variables.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        // An empty column stands for a process without a bundle, which the policy takes as nullopt
        // and not as an empty string.
        const std::optional<QString> bundleID = bundle.isEmpty() ? std::nullopt : std::optional(bundle);
        const std::optional<TrmnlEndpoint> found = TrmnlPolicy::endpoint(bundleID, variables);
        QCOMPARE(found ? found->host : QString(), endpoint);
        QCOMPARE(TrmnlPolicy::refusal(bundleID, variables), refusal);
    }

    // Walks one item through its life for a process without a bundle, with a look at the release's
    // item in between. The steps build on each other, so their order matters.
    void eachBundleKeepsItsOwnKeychainItem()
    {
        const auto keychain = std::make_shared<test::MemoryKeychain>();
        Keychain::install(keychain);
        const std::optional<QString> before = locations::bundleIdentifier();
        locations::setBundleIdentifier(std::nullopt);
        QCOMPARE(TrmnlKeychain::item().service, locations::releaseBundleIdentifier() + u".unbundled.trmnl"_qs);
        QCOMPARE(TrmnlKeychain::item().account, u"webhook"_qs);
        QVERIFY(TrmnlKeychain::remove()); // nothing there yet
        QVERIFY(TrmnlKeychain::save(hookText));
        // Saving again replaces the value and needs no remove before it.
        QVERIFY(TrmnlKeychain::save(u"second"_qs));
        QCOMPARE(TrmnlKeychain::read(), std::optional(u"second"_qs));
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        QCOMPARE(TrmnlKeychain::item().service, locations::releaseBundleIdentifier() + u".trmnl"_qs);
        QVERIFY(!TrmnlKeychain::read()); // the release application's item is another
        locations::setBundleIdentifier(std::nullopt);
        // An empty string is a stored value of its own: read gives back an empty text here, and
        // nullopt only after the remove below.
        QVERIFY(TrmnlKeychain::save(QString()));
        QCOMPARE(TrmnlKeychain::read(), std::optional(QString()));
        QVERIFY(TrmnlKeychain::remove());
        QVERIFY(!TrmnlKeychain::read());
        // The identifier belongs to the whole process, so code that runs later would otherwise
        // look for its item and its settings under the wrong name.
        locations::setBundleIdentifier(before);
    }
};

TAVRIN_TEST(TrmnlWebhookTest)
#include "TrmnlWebhookTest.moc"
