#include "Tavrin/Cloudflare/CloudflareKeychain.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/FakeCloudflare.h"
#include "tests/support/OwnSecretService.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

const QString shopId = u"0123456789abcdef0123456789abcdef"_qs;

// A domain served by Cloudflare Pages alone, `requests` a week, in SSL mode `ssl`.
test::FakeCloudflareZone pagesZone(const QString& id, const QString& site, qint64 requests, const QString& ssl)
{
    test::FakeCloudflareZone zone;
    zone.id = id;
    zone.name = QString(site + u".example"_qs);
    zone.requests = requests;
    zone.settings[u"ssl"_qs] = ssl;
    zone.dns = QJsonArray{QJsonObject{{u"name"_qs, zone.name},
                                      {u"type"_qs, u"CNAME"_qs},
                                      {u"content"_qs, QString(site + u".pages.dev"_qs)},
                                      {u"proxied"_qs, true}}};
    return zone;
}

test::FakeCloudflareZone shop()
{
    // Full SSL behind Pages alone: the certificate check at the origin is advised.
    test::FakeCloudflareZone zone = pagesZone(shopId, u"shop"_qs, 2000, u"full"_qs);
    zone.serverErrors = 300;
    return zone;
}

bool hasText(const UITopologyNode& node, const QString& text)
{
    // Paragraphs are laid out as rich text: their words are their label.
    return node.metadata.value(u"text"_qs) == text || node.label == text;
}

bool holdsText(const UITopologyNode& node, const QString& part)
{
    return node.metadata.value(u"text"_qs).contains(part) || node.label.value_or(QString()).contains(part);
}

// A blog on Pages whose SSL mode is still "flexible".
test::FakeCloudflareZone blog()
{
    return pagesZone(u"fedcba9876543210fedcba9876543210"_qs, u"blog"_qs, 1000, u"flexible"_qs);
}

QJsonObject errorGroup(const QString& path, int status, int count)
{
    return QJsonObject{
        {u"count"_qs, count},
        {u"dimensions"_qs, QJsonObject{{u"clientRequestPath"_qs, path}, {u"edgeResponseStatus"_qs, status}}}};
}

// The first button labelled `label` on a screen other than `screen`: the question's answer.
std::optional<UITopologyNode> answerOutside(RunningApp& app, const QString& label, const std::optional<QString>& screen)
{
    return app.waitForNode(
        [&](const UITopologyNode& node) {
            return node.role == u"button"_qs && node.label == label && node.screenID != screen;
        },
        10000);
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
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-list"_qs).isEmpty());

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:zone:"_qs + shopId}})
                    .success);
        // The live state came through the helper: Bot Fight Mode is off, with its change offered.
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"Turn On…"_qs), 20000));
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-zone"_qs).isEmpty());

        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:worker:api"_qs}}).success);
        QVERIFY(
            app.waitForState(u"main.selection"_qs, [](const QString& route) { return route == u"cf:worker:api"_qs; }));
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"Open"_qs)));
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-worker"_qs).isEmpty());

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:advice:ssl-full"_qs}})
                    .success);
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
        QVERIFY2(startWithTheTokenInTheKeyring(fake, home, secrets), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        const ActionResult scanned = app.action(u"cloudflareScan"_qs);
        QVERIFY2(scanned.success, qPrintable(scanned.message));
        QCOMPARE(app.snapshot().value(u"cloudflare.zones"_qs), u"1"_qs);
        QCOMPARE(app.snapshot().value(u"cloudflare.source"_qs), u"verwahrix"_qs);
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // What the account shows and what a change writes into it, with the token in the keyring:
    // each SSL mode has an advice group of its own, counted in the right number; the server
    // errors are explained by the 502 path, not by the scanners' 404s; the scanner rule goes
    // into the account under an English name, and once undone it stays in the log, marked.
    void theAdviceTheErrorsAndAChangeReadAsTheyAre()
    {
        test::FakeCloudflare fake;
        test::FakeCloudflareZone failing = shop();
        failing.errorGroups = QJsonArray{errorGroup(u"/wp-login.php"_qs, 404, 200),
                                         errorGroup(u"/api/cart"_qs, 502, 40)};
        fake.addZone(failing);
        fake.addZone(blog());
        const QTemporaryDir home;
        const test::OwnSecretService secrets(home.path());
        QVERIFY2(startWithTheTokenInTheKeyring(fake, home, secrets), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        const ActionResult scanned = app.action(u"cloudflareScan"_qs);
        QVERIFY2(scanned.success, qPrintable(scanned.message));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}}).success);
        // The flexible mode of one domain is its own advice, not a group with the full mode of
        // the other; the scanner rule is missing on both.
        for (const QString& row :
             {u"blog.example: Encryption all the way to the server"_qs, u"Block scanner paths — 2 domains"_qs})
            QVERIFY2(app.waitForNode([&row](const UITopologyNode& node) { return hasText(node, row); }),
                     qPrintable(row));
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-advice-groups"_qs).isEmpty());

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:zone:"_qs + shopId}})
                    .success);
        const auto load = app.waitForNode(test::labelled(u"button"_qs, u"Load"_qs), 20000);
        QVERIFY2(load, "the server errors offer no paths to load");
        QVERIFY(app.click(*load));
        QVERIFY(
            app.waitForNode([](const UITopologyNode& node) { return holdsText(node, u"Almost all 502: "_qs); }, 20000));
        QVERIFY(!test::shows(app, [](const UITopologyNode& node) { return holdsText(node, u"Almost all 404"_qs); }));
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-server-errors"_qs).isEmpty());

        // The full mode's advice names its own title, and its question counts one domain.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:advice:ssl-full"_qs}})
                    .success);
        const auto strict = app.waitForNode(test::labelled(u"button"_qs, u"For All 1 — Set to “Strict”…"_qs), 20000);
        QVERIFY(strict);
        QVERIFY(test::shows(
            app, [](const UITopologyNode& node) { return hasText(node, u"Check the certificate at the origin"_qs); }));
        QVERIFY(app.click(*strict));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return hasText(node, u"Check the certificate at the origin for 1 domain?"_qs);
        }));
        QVERIFY(!m_flow->screenshot(u"CloudflareFlow-question-one-domain"_qs).isNull());
        const auto setStrict = answerOutside(app, u"Set to “Strict”"_qs, strict->screenID);
        QVERIFY2(setStrict, "no question before the change");
        QVERIFY(app.click(*setStrict));
        QTRY_COMPARE_WITH_TIMEOUT(fake.zone(shopId).settings[u"ssl"_qs], u"strict"_qs, 20000);
        const size_t before = fake.changes().size();

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}, {u"select"_qs, u"cf:advice:scanner"_qs}})
                    .success);
        const auto setRule = app.waitForNode(test::labelled(u"button"_qs, u"For All 2 — Set Rule…"_qs), 20000);
        QVERIFY(setRule);
        QVERIFY(app.click(*setRule));
        const auto confirmed = answerOutside(app, u"Set Rule"_qs, setRule->screenID);
        QVERIFY2(confirmed, "no question before the change");
        QVERIFY(app.click(*confirmed));
        QTRY_VERIFY_WITH_TIMEOUT(fake.changes().size() >= before + 2, 20000);
        const std::vector<test::FakeCloudflareChange> changes = fake.changes();
        const size_t applied = changes.size();
        for (size_t i = before; i < applied; ++i) {
            const test::FakeCloudflareChange& change = changes[i];
            const QString written = QString::fromUtf8(QJsonDocument(change.body.toObject()).toJson());
            QVERIFY2(written.contains(u"Brummholt: Block scanner paths"_qs), qPrintable(written));
        }
        QVERIFY2(fake.refused().isEmpty(), qPrintable(fake.refused().join(u'\n')));

        QVERIFY(!m_flow->screenshot(u"CloudflareFlow-before-undo"_qs).isNull());
        // The page is drawn anew as each zone's change lands; a click that met a button drawn
        // anew is made again on the new one.
        for (int attempt = 0; attempt < 3 && fake.changes().size() == applied; ++attempt) {
            const auto undo = app.waitForNode(test::labelled(u"button"_qs, u"Undo"_qs), 20000);
            QVERIFY2(undo, "the change offers no undo");
            QVERIFY(app.click(*undo));
            if (QTest::qWaitFor([&] { return fake.changes().size() > applied; }, 5000))
                break;
        }
        QVERIFY2(fake.changes().size() > applied,
                 qPrintable(app.snapshot().value(u"status"_qs) + u" | "_qs + fake.refused().join(u';')));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"cloudflare"_qs}}).success);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) { return holdsText(node, u"Undone."_qs); }, 20000));
        QVERIFY(m_flow->picturesAtBothSizes(u"CloudflareFlow-change-log"_qs).isEmpty());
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
                        {200,
                         "<html><body><h1>Welcome</h1>Sign in to use the guest network.</body></html>",
                         {{"Content-Type", "text/html"}},
                         0});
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
    // The program on `home` with the fake account's token in the keyring of `secrets` only.
    bool startWithTheTokenInTheKeyring(const test::FakeCloudflare& fake, const QTemporaryDir& home,
                                       const test::OwnSecretService& secrets)
    {
        const KeychainItem item = CloudflareKeychain::item();
        if (!secrets.error().isEmpty() || !secrets.store(item.service, item.account, fake.token().toUtf8()))
            return false;
        RunningApp::Options options;
        options.home = home.path();
        // A token of 20 characters or fewer counts as none: any the test process holds is hidden.
        options.environment = {{u"BRUMMHOLT_CLOUDFLARE_API"_qs, fake.base()},
                               {u"CLOUDFLARE_API_TOKEN"_qs, QString()},
                               {u"DBUS_SESSION_BUS_ADDRESS"_qs, QString::fromUtf8(secrets.busAddress())}};
        return m_flow->start(options);
    }

    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(CloudflareFlowTest)
#include "CloudflareFlowTest.moc"
