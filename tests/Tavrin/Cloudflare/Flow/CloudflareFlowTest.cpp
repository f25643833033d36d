#include "Tavrin/Cloudflare/CloudflareKeychain.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/FakeCloudflare.h"
#include "tests/support/OwnSecretService.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

const QString shopId = u"0123456789abcdef0123456789abcdef"_qs;

test::FakeCloudflareZone shop()
{
    test::FakeCloudflareZone zone;
    zone.id = shopId;
    zone.name = u"shop.example"_qs;
    zone.requests = 2000;
    zone.serverErrors = 300;
    // Full SSL behind Pages alone: the certificate check at the origin is advised.
    zone.settings[u"ssl"_qs] = u"full"_qs;
    zone.dns = QJsonArray{QJsonObject{{u"name"_qs, u"shop.example"_qs},
                                      {u"type"_qs, u"CNAME"_qs},
                                      {u"content"_qs, u"shop.pages.dev"_qs},
                                      {u"proxied"_qs, true}}};
    return zone;
}

bool hasText(const UITopologyNode& node, const QString& text)
{
    // Paragraphs are laid out as rich text: their words are their label.
    return node.metadata.value(u"text"_qs) == text || node.label == text;
}

} // namespace

// The Cloudflare pages in the real program: the scan through the helper built beside it fills
// the list and its keys, the zone page reads the zone's live state through the helper, the
// advice group and the about page show the snapshot, and the project whose Wrangler name is the
// Worker's shows its Cloudflare block. Each page in pictures at both window sizes.
class CloudflareFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void theScanFillsTheListAndTheZonePageReadsItsState()
    {
        test::FakeCloudflare fake;
        fake.addZone(shop());
        fake.addWorkerRow(u"api"_qs, 10, 0);
        RunningApp::Options options;
        options.repositories = {u"edge"_qs};
        options.environment = {{u"BRUMMHOLT_CLOUDFLARE_API"_qs, fake.base()},
                               {u"CLOUDFLARE_API_TOKEN"_qs, fake.token()}};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        test::writeFile(app.projectPath(u"edge"_qs) + u"/wrangler.toml"_qs, "name = \"api\"\n");
        QCOMPARE(app.snapshot().value(u"cloudflare.source"_qs), u"-"_qs);

        const ActionResult scanned = app.action(u"cloudflareScan"_qs);
        QVERIFY2(scanned.success, qPrintable(scanned.message));
        QCOMPARE(scanned.message, u"1 zones, 1 findings"_qs);
        const QMap<QString, QString> keys = app.snapshot();
        QCOMPARE(keys.value(u"cloudflare.zones"_qs), u"1"_qs);
        QCOMPARE(keys.value(u"cloudflare.workers"_qs), u"1"_qs);
        QCOMPARE(keys.value(u"cloudflare.source"_qs), u"verwahrix"_qs);
        QVERIFY(!keys.value(u"cloudflare.findings"_qs).isEmpty());

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}}).success);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) { return hasText(node, u"shop.example"_qs); }));
        QTest::qWait(300);
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-list"_qs).isEmpty());

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:zone:"_qs + shopId}})
                    .success);
        // The live state came through the helper: Bot Fight Mode is off, with its change offered.
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"Turn On…"_qs), 20000));
        QTest::qWait(300);
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-zone"_qs).isEmpty());

        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:worker:api"_qs}}).success);
        QVERIFY(
            app.waitForState(u"main.selection"_qs, [](const QString& route) { return route == u"cf:worker:api"_qs; }));
        QTest::qWait(500);
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"Open"_qs)));
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-worker"_qs).isEmpty());

        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:advice:ssl-full"_qs}}).success);
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"For All 1 — Set to “Strict”…"_qs)));
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-advice"_qs).isEmpty());

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:about"_qs}}).success);
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return hasText(node, u"Without it nobody finds your apps."_qs); }));
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-about"_qs).isEmpty());

        QVERIFY(app.navigate(u"cockpit"_qs, {{u"project"_qs, u"edge"_qs}}).success);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) { return hasText(node, u"Worker api"_qs); }));
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-project"_qs).isEmpty());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // No secrets runner and no token in the environment: the token in the desktop's own Secret
    // Service (the real keyring, on a bus of the program's own) reads the account, with the
    // access that may change it.
    void aTokenInTheKeyringReadsTheAccountWithoutTheRunner()
    {
        test::FakeCloudflare fake;
        fake.addZone(shop());
        fake.addWorkerRow(u"api"_qs, 10, 0);
        const QTemporaryDir home;
        const test::OwnSecretService secrets(home.path());
        QVERIFY2(secrets.error().isEmpty(), qPrintable(secrets.error()));
        const KeychainItem item = CloudflareKeychain::item();
        QVERIFY(secrets.store(item.service, item.account, fake.token().toUtf8()));
        RunningApp::Options options;
        options.home = home.path();
        // A token of 20 characters or fewer counts as none: any the test process holds is hidden.
        options.environment = {{u"BRUMMHOLT_CLOUDFLARE_API"_qs, fake.base()},
                               {u"CLOUDFLARE_API_TOKEN"_qs, QString()},
                               {u"DBUS_SESSION_BUS_ADDRESS"_qs, QString::fromUtf8(secrets.busAddress())}};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        const ActionResult scanned = app.action(u"cloudflareScan"_qs);
        QVERIFY2(scanned.success, qPrintable(scanned.message));
        QCOMPARE(app.snapshot().value(u"cloudflare.zones"_qs), u"1"_qs);
        QCOMPARE(app.snapshot().value(u"cloudflare.source"_qs), u"verwahrix"_qs);
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // A network in between answers the zone list with its sign-in page: the scan fails, the list
    // keeps the zones of the reading before, and the status line says why.
    void aSignInPageInPlaceOfTheAnswerKeepsTheLastReading()
    {
        test::FakeCloudflare fake;
        fake.addZone(shop());
        fake.addWorkerRow(u"api"_qs, 10, 0);
        RunningApp::Options options;
        options.environment = {{u"BRUMMHOLT_CLOUDFLARE_API"_qs, fake.base()},
                               {u"CLOUDFLARE_API_TOKEN"_qs, fake.token()}};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        const ActionResult first = app.action(u"cloudflareScan"_qs);
        QVERIFY2(first.success, qPrintable(first.message));
        QCOMPARE(app.snapshot().value(u"cloudflare.zones"_qs), u"1"_qs);

        fake.answerWith(u"/zones?"_qs,
                        {200, "<html><body><h1>Welcome</h1>Sign in to use the guest network.</body></html>",
                         {{"Content-Type", "text/html"}}, 0});
        const QString error = u"Cloudflare: the answer to GET /client/v4/zones is not Cloudflare's JSON"_qs;
        const ActionResult second = app.action(u"cloudflareScan"_qs);
        QCOMPARE(second.message, error);
        QVERIFY2(app.waitForState(u"status"_qs, test::valueHas(u"Cloudflare not read again: "_qs + error)),
                 qPrintable(app.lastState(u"status"_qs)));
        QCOMPARE(app.snapshot().value(u"cloudflare.zones"_qs), u"1"_qs);
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}}).success);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) { return hasText(node, u"shop.example"_qs); }));
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-kept-reading"_qs).isEmpty());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(CloudflareFlowTest)
#include "CloudflareFlowTest.moc"
