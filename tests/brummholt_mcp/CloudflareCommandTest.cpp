// The one-shot cloudflare mode of the real brummholt-mcp against the fake Cloudflare service.

#include "tests/brummholt_mcp/ServerProcess.h"

#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"

#include "tests/support/FakeCloudflare.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace tavrin;

namespace {

const QString snapshotDomain = QStringLiteral("com.example.cloudflare-test");

test::FakeCloudflareZone exampleZone()
{
    test::FakeCloudflareZone zone;
    zone.id = QStringLiteral("0123456789abcdef0123456789abcdef");
    zone.name = QStringLiteral("shop.example");
    zone.requests = 2000;
    zone.serverErrors = 300;
    zone.registrar = QJsonObject{{QStringLiteral("current_registrar"), QStringLiteral("cloudflare")},
                                 {QStringLiteral("auto_renew"), true},
                                 {QStringLiteral("expires_at"), QStringLiteral("2027-01-02T03:04:05.000Z")}};
    zone.dns = QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("shop.example")},
                                      {QStringLiteral("type"), QStringLiteral("CNAME")},
                                      {QStringLiteral("content"), QStringLiteral("shop.pages.dev")},
                                      {QStringLiteral("proxied"), true}}};
    return zone;
}

// A node under HOME whose Wrangler prints `token`.
void installWrangler(const QString& token)
{
    const QString bin = test::homeDir() + QStringLiteral("/.nvm/versions/node/v22.0.0/bin");
    test::writeFile(bin + QStringLiteral("/node"), "#!/bin/sh\necho 'logged in'\necho " + token.toUtf8() + "\n");
    QFile::setPermissions(bin + QStringLiteral("/node"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    test::writeFile(bin + QStringLiteral("/wrangler"), "// script\n");
}

} // namespace

class CloudflareCommandTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::FakeCloudflare> m_fake;

    QStringList environment(bool withToken = true) const
    {
        return {QStringLiteral("BRUMMHOLT_CLOUDFLARE_API=") + m_fake->base(),
                withToken ? QStringLiteral("CLOUDFLARE_API_TOKEN=") + m_fake->token()
                          : QStringLiteral("CLOUDFLARE_API_TOKEN")};
    }

private Q_SLOTS:
    void init()
    {
        m_fake = std::make_unique<test::FakeCloudflare>();
        m_fake->addZone(exampleZone());
        m_fake->addWorkerRow(QStringLiteral("api"), 10, 0);
    }
    void cleanup()
    {
        m_fake.reset();
        QFile::remove(Cloudflare::cacheURL(snapshotDomain));
        QDir(test::homeDir() + QStringLiteral("/.nvm")).removeRecursively();
    }

    void scanWritesTheSnapshotFile()
    {
        const auto run = test::runServer({"cloudflare", "scan", "--domain", snapshotDomain}, {}, environment());
        QCOMPARE(run.standardError, QByteArray());
        QCOMPARE(run.lines, QList<QByteArray>{"ok 1 zones, 1 Workers, access verwahrix"});
        QCOMPARE(run.exitCode, 0);
        const QByteArray bytes = test::readFile(Cloudflare::cacheURL(snapshotDomain));
        const auto snapshot = Cloudflare::load(Cloudflare::cacheURL(snapshotDomain));
        QVERIFY(snapshot);
        // What the readers decode encodes to the very same bytes: nothing lost or reordered.
        QCOMPARE(Cloudflare::encode(*snapshot).value_or(QByteArray()), bytes);
        const QByteArray start = "{\"accountId\":\"acc1\",\"at\":\"";
        QVERIFY(bytes.startsWith(start));
        QVERIFY(bytes.contains("\"content\":\"shop.pages.dev\""));
        QVERIFY(bytes.contains("\"expires\":\"2027-01-02T03:04:05Z\""));
        QCOMPARE(snapshot->zones.front().serverErrors, 300);
        QCOMPARE(snapshot->tokenSource, "verwahrix");
        // Byte for byte the file the MCP tool and the application were written against, but
        // for the scan's own time stamp.
        const qsizetype stampEnd = bytes.indexOf('"', start.size());
        QVERIFY(stampEnd > start.size());
        QByteArray golden = test::readFile(test::fixturePath(QStringLiteral("cloudflare/scan-golden.json")));
        golden.replace("@AT@", bytes.mid(start.size(), stampEnd - start.size()));
        QCOMPARE(bytes, golden);
    }

    void failedScanKeepsTheOldFile()
    {
        test::writeFile(Cloudflare::cacheURL(snapshotDomain), "old");
        m_fake->fail(QStringLiteral("/zones?"), 403);
        const auto run = test::runServer({"cloudflare", "scan", "--domain", snapshotDomain}, {}, environment());
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.lines.isEmpty());
        QCOMPARE(run.standardError, "Cloudflare answers 403: Injected failure\n");
        QCOMPARE(test::readFile(Cloudflare::cacheURL(snapshotDomain)), "old");
    }

    void commands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("error");
        const QString zone = exampleZone().id;
        QTest::newRow("setting with before")
            << QStringList{"cloudflare", "act", zone, "setting:ssl=strict"} << 0
            << QByteArray("Changed: SSL mode from “full” to “strict”.\nbefore=full\n") << QByteArray();
        QTest::newRow("act") << QStringList{"cloudflare", "act", zone, "bot-on"} << 0
                             << QByteArray("Bot Fight Mode turned on.\n") << QByteArray();
        QTest::newRow("renew-on is accepted")
            << QStringList{"cloudflare", "act", zone, "renew-on"} << 0
            << QByteArray("shop.example renews automatically again.\n") << QByteArray();
        QTest::newRow("setting not allowed")
            << QStringList{"cloudflare", "act", zone, "setting:min_tls_version=0.9"} << 1 << QByteArray()
            << QByteArray("Cloudflare: Tavrin may not set min_tls_version=0.9\n");
        QTest::newRow("bad zone id") << QStringList{"cloudflare", "errors", "z1"} << 1 << QByteArray()
                                     << QByteArray("Cloudflare: no zone id\n");
        QTest::newRow("errors without any")
            << QStringList{"cloudflare", "errors", zone} << 0 << QByteArray("[]\n") << QByteArray();
    }
    void commands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, error);
        const auto run = test::runServer(arguments, {}, environment());
        QCOMPARE(run.standardError, error);
        QCOMPARE(run.lines.join('\n') + (run.lines.isEmpty() ? "" : "\n"), output);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(m_fake->refused(), QStringList());
        QCOMPARE(int(m_fake->changes().size()), exitCode == 0 && arguments[1] == QLatin1String("act") ? 1 : 0);
    }

    void zonePrintsItsStateAsJson()
    {
        const auto run = test::runServer({"cloudflare", "zone", exampleZone().id, "shop.example"}, {}, environment());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines.size(), 1);
        const auto state = Cloudflare::ZoneState::fromJson(QJsonDocument::fromJson(run.lines.first()).object(),
                                                           Cloudflare::DateForm::ReferenceSeconds);
        QCOMPARE(state.records.size(), 1u);
        QCOMPARE(state.settings->at(QStringLiteral("ssl")), "full");
        // Read without an account id: no registration on this path.
        QVERIFY(!state.registration);
    }

    void wranglerTokenReadsButNeverChanges()
    {
        installWrangler(m_fake->token());
        const auto scan = test::runServer({"cloudflare", "scan", "--domain", snapshotDomain}, {}, environment(false));
        QCOMPARE(scan.lines, QList<QByteArray>{"ok 1 zones, 1 Workers, access wrangler"});
        const qsizetype requestsAfterScan = m_fake->requests().size();
        for (const QString& action : {QStringLiteral("setting:ssl=strict"), QStringLiteral("scanner-on")}) {
            const auto run = test::runServer({"cloudflare", "act", exampleZone().id, action}, {}, environment(false));
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.standardError,
                     "Cloudflare: Changes need the token from Verwahrix (profile wibbelt), not the Wrangler login.\n");
            QVERIFY(!run.standardError.contains(m_fake->token().toUtf8()));
        }
        QCOMPARE(m_fake->requests().size(), requestsAfterScan);
    }

    void noTokenAtAll()
    {
        const auto run = test::runServer({"cloudflare", "scan", "--domain", snapshotDomain}, {}, environment(false));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.standardError,
                 "No Cloudflare access: neither CLOUDFLARE_API_TOKEN (Verwahrix) nor a Wrangler login.\n");
        QVERIFY(m_fake->requests().isEmpty());
    }
};

TAVRIN_TEST(CloudflareCommandTest)
#include "CloudflareCommandTest.moc"
