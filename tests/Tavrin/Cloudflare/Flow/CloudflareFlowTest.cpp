#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/FakeCloudflare.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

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
    zone.dns = QJsonArray{QJsonObject{{u"name"_qs, u"shop.example"_qs},
                                      {u"type"_qs, u"CNAME"_qs},
                                      {u"content"_qs, u"shop.pages.dev"_qs},
                                      {u"proxied"_qs, true}}};
    return zone;
}

bool hasText(const UITopologyNode& node, const QString& text)
{
    return node.metadata.value(u"text"_qs) == text;
}

} // namespace

// The Cloudflare pages in the real program: the scan through the helper built beside it fills
// the list and its keys, and the zone page reads the zone's live state through the helper.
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
        options.environment = {{u"BRUMMHOLT_CLOUDFLARE_API"_qs, fake.base()},
                               {u"CLOUDFLARE_API_TOKEN"_qs, fake.token()}};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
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
        QVERIFY(!m_flow->screenshot(u"CloudflareFlow-list"_qs).isNull());

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:zone:"_qs + shopId}})
                    .success);
        // The live state came through the helper: Bot Fight Mode is off, with its change offered.
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"Turn On…"_qs), 20000));
        QTest::qWait(300);
        QVERIFY(!m_flow->screenshot(u"CloudflareFlow-zone"_qs).isNull());

        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:worker:api"_qs}}).success);
        QVERIFY(
            app.waitForState(u"main.selection"_qs, [](const QString& route) { return route == u"cf:worker:api"_qs; }));
        QTest::qWait(500);
        QVERIFY(!m_flow->screenshot(u"CloudflareFlow-worker"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(CloudflareFlowTest)
#include "CloudflareFlowTest.moc"
