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

// The scan gets this name as --domain and the tests pass it to cacheURL(); with two different
// names they would look at another file than the one the scan wrote.
const QString snapshotDomain = QStringLiteral("com.example.cloudflare-test");

// The fake account's one zone. The golden scan file and the messages expected in commands_data()
// are written from these values, so a change here has to be carried over to both.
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
    // Without the execute bit the script could not be started as a program.
    QFile::setPermissions(bin + QStringLiteral("/node"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The content does not matter, because the fake node never opens the script it is given.
    test::writeFile(bin + QStringLiteral("/wrangler"), "// script\n");
}

} // namespace

// Each test talks to a fake service of its own, made in init(), and starts the server with
// environment(), which points it there. It then compares what the process printed and returned
// with the files on disk or with what the fake recorded. The snapshot file and the planted
// Wrangler lie outside the fake, so cleanup() has to remove them separately.
class CloudflareCommandTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::FakeCloudflare> m_fake;

    // With `withToken` false the entry has no equals sign and so carries no token; noTokenAtAll()
    // depends on the server then finding none in its environment.
    QStringList environment(bool withToken = true) const
    {
        return {QStringLiteral("BRUMMHOLT_CLOUDFLARE_API=") + m_fake->base(),
                withToken ? QStringLiteral("CLOUDFLARE_API_TOKEN=") + m_fake->token()
                          : QStringLiteral("CLOUDFLARE_API_TOKEN")};
    }

private Q_SLOTS:
    // Qt Test calls this before each test and each data row, so the counts of requests and changes
    // start from nothing every time.
    void init()
    {
        m_fake = std::make_unique<test::FakeCloudflare>();
        m_fake->addZone(exampleZone());
        m_fake->addWorkerRow(QStringLiteral("api"), 10, 0);
    }
    // Runs after a failed row too. A Wrangler left behind by wranglerTokenReadsButNeverChanges()
    // would give noTokenAtAll() a login, and a left snapshot could pass for the result of a later
    // scan.
    void cleanup()
    {
        m_fake.reset();
        QFile::remove(Cloudflare::cacheURL(snapshotDomain));
        QDir(test::homeDir() + QStringLiteral("/.nvm")).removeRecursively();
    }

    void scanWritesTheSnapshotFile()
    {
        // A second of room on both sides, since a stamp in whole seconds can lie before the moment
        // it was taken: 12:00:05.700 written as 12:00:05 would come before a start at
        // 12:00:05.600.
        const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-1);
        const auto run = test::runServer({"cloudflare", "scan", "--domain", snapshotDomain}, {}, environment());
        const QDateTime ended = QDateTime::currentDateTimeUtc().addSecs(1);
        // Compared first because QCOMPARE leaves the test at the first mismatch: a failed scan
        // then shows the server's own message and not just a wrong exit code.
        QCOMPARE(run.standardError, QByteArray());
        // The counts are the zone and the Worker row from init(). The last word tells where the
        // token came from: here the environment, while a Wrangler login gives "wrangler".
        QCOMPARE(run.lines, QList<QByteArray>{"ok 1 zones, 1 Workers, access verwahrix"});
        QCOMPARE(run.exitCode, 0);
        const QByteArray bytes = test::readFile(Cloudflare::cacheURL(snapshotDomain));
        const auto snapshot = Cloudflare::load(Cloudflare::cacheURL(snapshotDomain));
        QVERIFY(snapshot);
        // What the readers decode encodes to the very same bytes: nothing lost or reordered.
        QCOMPARE(Cloudflare::encode(*snapshot).value_or(QByteArray()), bytes);
        // The scan's own time stamp, an instant of the run.
        const QString at = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("at")).toString();
        const QDateTime stamp = QDateTime::fromString(at, Qt::ISODate);
        QVERIFY2(stamp.isValid() && stamp >= started && stamp <= ended, qPrintable(at));
        // Byte for byte the compact form of the file the MCP tool and the application were
        // written against, set down by hand from the fake account above.
        QJsonObject expected = QJsonDocument::fromJson(
                                   test::readFile(test::fixturePath(QStringLiteral("cloudflare/scan-golden.json"))))
                                   .object();
        // JSON that does not parse gives an empty object, so a damaged golden file is reported
        // here and not as a difference in the scan.
        QVERIFY(!expected.isEmpty());
        // The stamp differs with each run, so the golden file holds a placeholder. Finding it
        // first proves that the insert below replaces a key the file has and does not add one it
        // lacks.
        QCOMPARE(expected.value(QStringLiteral("at")), QJsonValue(QStringLiteral("@AT@")));
        expected.insert(QStringLiteral("at"), at);
        // QJsonObject keeps its keys sorted, so the indentation and key order of the golden file
        // do not matter, while those of the scan's file do.
        QCOMPARE(bytes, QJsonDocument(expected).toJson(QJsonDocument::Compact));
    }

    void failedScanKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // of the zone list's answer; empty: the fake's refusal
        QTest::addColumn<QByteArray>("error");
        const QByteArray notJson = "Cloudflare: the answer to GET /client/v4/zones is not Cloudflare's JSON\n";
        const QByteArray noList = "Cloudflare: the answer holds no zone list\n";
        QTest::newRow("refused") << 403 << QByteArray() << QByteArray("Cloudflare answers 403: Injected failure\n");
        QTest::newRow("captive portal") << 200 << QByteArray("<html><body>Sign in to the guest network</body></html>")
                                        << notJson;
        // Valid JSON up to the point where it ends, inside a string.
        QTest::newRow("cut off") << 200 << QByteArray("{\"success\":true,\"result\":[{\"id\":\"0123456789abcdef")
                                 << notJson;
        // Here the empty body is really served: the status, not the body, decides whether the fake
        // refuses.
        QTest::newRow("empty body") << 200 << QByteArray() << notJson;
        // From here on the answer is well-formed JSON that reports success, yet `result` is not an
        // array. It has to count as a failure and not as an account with no zones, which would
        // replace the old file.
        QTest::newRow("result is an object") << 200 << QByteArray(R"({"success":true,"result":{}})") << noList;
        QTest::newRow("result is text") << 200 << QByteArray(R"({"success":true,"result":"zones"})") << noList;
        QTest::newRow("result is null") << 200 << QByteArray(R"({"success":true,"result":null})") << noList;
        QTest::newRow("no result") << 200 << QByteArray(R"({"success":true})") << noList;
    }
    void failedScanKeepsTheOldFile()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, error);
        test::writeFile(Cloudflare::cacheURL(snapshotDomain), "old");
        // The answers with status 200 are all labelled text/html. The rows with well-formed JSON
        // still expect the "no zone list" message, so the body is judged and not its content type.
        if (status != 200)
            m_fake->fail(QStringLiteral("/zones?"), status);
        else
            m_fake->answerWith(QStringLiteral("/zones?"), {200, body, {{"Content-Type", "text/html"}}, 0});
        const auto run = test::runServer({"cloudflare", "scan", "--domain", snapshotDomain}, {}, environment());
        QCOMPARE(run.standardError, error);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.lines.isEmpty());
        // Fails if the scan empties or replaces the file before it has a usable zone list.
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
        // The example zone has auto_renew on already, yet commands() still expects one change at
        // the fake: the action is sent whatever the present state.
        QTest::newRow("renew-on is accepted")
            << QStringList{"cloudflare", "act", zone, "renew-on"} << 0
            << QByteArray("shop.example renews automatically again.\n") << QByteArray();
        QTest::newRow("setting not allowed")
            << QStringList{"cloudflare", "act", zone, "setting:min_tls_version=0.9"} << 1 << QByteArray()
            << QByteArray("Cloudflare: Tavrin may not set min_tls_version=0.9\n");
        QTest::newRow("bad zone id") << QStringList{"cloudflare", "errors", "z1"} << 1 << QByteArray()
                                     << QByteArray("Cloudflare: no zone id\n");
        // The zone's 300 server errors do not show here; with nothing to list the command prints
        // an empty JSON array, not empty output.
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
        // The lines come without their newlines. The last one is put back only if there was
        // output, or an empty run would compare as a single newline.
        QCOMPARE(run.lines.join('\n') + (run.lines.isEmpty() ? "" : "\n"), output);
        QCOMPARE(run.exitCode, exitCode);
        // Holds for the failing rows as well: their error comes from the command itself, not from
        // a refusal by the fake.
        QCOMPARE(m_fake->refused(), QStringList());
        // && binds tighter than ?:, so one change is expected only for an `act` that succeeded.
        // The `errors` row ends with 0 and changes nothing, and the refused TLS setting ends with
        // 1 and must not have reached the fake as a change.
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
        // The fake's starting value, the same one the "setting with before" row reports as
        // before=full.
        QCOMPARE(state.settings->at(QStringLiteral("ssl")), "full");
        // Read without an account id: no registration on this path.
        QVERIFY(!state.registration);
    }

    void wranglerTokenReadsButNeverChanges()
    {
        installWrangler(m_fake->token());
        const auto scan = test::runServer({"cloudflare", "scan", "--domain", snapshotDomain}, {}, environment(false));
        QCOMPARE(scan.lines, QList<QByteArray>{"ok 1 zones, 1 Workers, access wrangler"});
        // Taken after the scan, which does send requests, so that the comparison at the end covers
        // the two actions alone.
        const qsizetype requestsAfterScan = m_fake->requests().size();
        for (const QString& action : {QStringLiteral("setting:ssl=strict"), QStringLiteral("scanner-on")}) {
            const auto run = test::runServer({"cloudflare", "act", exampleZone().id, action}, {}, environment(false));
            QCOMPARE(run.exitCode, 1);
            QCOMPARE(run.standardError,
                     "Cloudflare: Changes need the token from Verwahrix (profile wibbelt), not the Wrangler login.\n");
            // The message explains which login was found but must not print its token.
            QVERIFY(!run.standardError.contains(m_fake->token().toUtf8()));
        }
        // An unchanged count shows that the actions are turned down before anything is sent, not
        // even a read.
        QCOMPARE(m_fake->requests().size(), requestsAfterScan);
    }

    void noTokenAtAll()
    {
        // Differs from the Wrangler test only in that installWrangler() is not called, so both
        // sources of a token are absent.
        const auto run = test::runServer({"cloudflare", "scan", "--domain", snapshotDomain}, {}, environment(false));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.standardError,
                 "No Cloudflare access: neither CLOUDFLARE_API_TOKEN (Verwahrix) nor a Wrangler login.\n");
        QVERIFY(m_fake->requests().isEmpty());
    }
};

TAVRIN_TEST(CloudflareCommandTest)
#include "CloudflareCommandTest.moc"
