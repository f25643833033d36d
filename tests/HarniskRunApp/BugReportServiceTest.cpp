#include "HarniskRunApp/BugReportService.h"
#include "HarniskRunApp/BugReportModelFactory.h"
#include "HarniskRunApp/ErrorBucket.h"
#include "HarniskRunApp/KitFiles.h"
#include "tests/HarniskRunApp/KitTestSupport.h"
#include "tests/support/HttpStub.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include "common/Json.h"

#include <QtTest>

#include <future>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

ErrorEntry capturedEntry(const QString& message, qint64 count = 1, const QString& stack = QStringLiteral("f1\nf2"))
{
    return test::writeErrorEntry(message, count, stack, QDateTime::currentDateTimeUtc());
}

HarniskRunAppConfig endpointConfig(quint16 port, std::optional<QString> key = std::nullopt)
{
    HarniskRunAppConfig config = test::kitConfig();
    config.bugReportingEnabled = true;
    config.bugReportEndpoint = QUrl(QStringLiteral("http://127.0.0.1:%1/reports").arg(port));
    config.bugReportAPIKey = std::move(key);
    return config;
}

std::shared_ptr<BugReportService> service(const HarniskRunAppConfig& config)
{
    return BugReportService::create(config, kitfiles::bugReportQueuePath());
}

QJsonObject queueFile()
{
    return json::parseObject(test::readFile(kitfiles::bugReportQueuePath()));
}

QJsonObject queuedItem(const BugReport& report, int attempts, const QDateTime& due)
{
    return BugReportQueueItem{report, attempts, due, std::nullopt}.toJson();
}

} // namespace

class BugReportServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::clearKitFolder(); }

    void anAcceptedUploadEmptiesTheQueue_data()
    {
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<QByteArray>("sentKey");
        QTest::newRow("no key") << std::optional<QString>() << QByteArray();
        QTest::newRow("empty key") << std::optional<QString>(QString()) << QByteArray();
        QTest::newRow("a key") << std::optional<QString>(QStringLiteral("k-123")) << QByteArray("k-123");
    }
    void anAcceptedUploadEmptiesTheQueue()
    {
        QFETCH(std::optional<QString>, key);
        QFETCH(QByteArray, sentKey);
        test::HttpStub stub;
        stub.route("/reports", {201, "{}"});
        const auto reports = service(endpointConfig(stub.port(), key));
        reports->capture(capturedEntry(QStringLiteral("disk full")));

        const auto requests = stub.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(requests[0].headers.value("accept"), QByteArray("application/json"));
        QCOMPARE(requests[0].headers.value("x-harnisk-api-key"), sentKey);
        QCOMPARE(requests[0].headers.contains("x-harnisk-api-key"), !sentKey.isEmpty());
        const QByteArray body = requests[0].body;
        QVERIFY2(body.startsWith("{\"report\":{\"app\":{"), body.constData());
        QVERIFY(body.contains("},\"schema\":\"harnisk.runapp.bugreport.v1\",\"sentAt\":\""));
        const QJsonObject envelope = json::parseObject(body);
        const BugReport sent = BugReport::fromJson(envelope.value(QStringLiteral("report")));
        QCOMPARE(sent.error.message, QStringLiteral("disk full"));

        QVERIFY(reports->pending().empty());
        QCOMPARE(reports->recent().size(), std::size_t(1));
        QCOMPARE(reports->recent().front().id, sent.id);
        QCOMPARE(test::readFile(kitfiles::bugReportQueuePath()), QByteArray("{\"pending\":[]}"));
        const BugReportRuntimeStatus status = reports->status();
        QVERIFY(status.lastSuccessAt && status.lastAttemptAt && !status.lastError);
    }

    void aRefusedUploadWaitsAndRecordsWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("500 with a text") << 500 << QByteArray("oops") << "HTTP 500: oops";
        QTest::newRow("503 empty") << 503 << QByteArray() << "HTTP 503: ";
        QTest::newRow("a long body is cut to 300")
            << 500 << QByteArray(400, 'b') << "HTTP 500: " + QString(300, QLatin1Char('b'));
        QTest::newRow("a body that is not UTF-8") << 502 << QByteArray("\xff\xfe") << "HTTP 502: ";
    }
    void aRefusedUploadWaitsAndRecordsWhy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        test::HttpStub stub;
        stub.route("/reports", {status, body});
        const auto reports = service(endpointConfig(stub.port()));
        reports->capture(capturedEntry(QStringLiteral("disk full")));

        const auto pending = reports->pending();
        QCOMPARE(pending.size(), std::size_t(1));
        QCOMPARE(pending[0].attempts, 1);
        QCOMPARE(pending[0].lastError, std::optional<QString>(error));
        const BugReportRuntimeStatus state = reports->status();
        QCOMPARE(state.lastError, std::optional<QString>(error));
        QVERIFY(qAbs(state.lastAttemptAt->msecsTo(pending[0].nextAttemptAt) - 5000) < 1000);
        QVERIFY(reports->recent().empty());
        const QJsonArray queued = queueFile().value(QStringLiteral("pending")).toArray();
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued[0].toObject().value(QStringLiteral("lastError")).toString(), error);
        QCOMPARE(queued[0].toObject().value(QStringLiteral("attempts")).toInt(), 1);
    }

    void retryDelaysDoubleUpToHalfAnHour_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("seconds");
        const int delays[] = {5, 10, 20, 40, 80, 160, 320, 640, 1280, 1800, 1800};
        for (int n = 1; n <= 11; ++n)
            QTest::addRow("attempt %d", n) << n << delays[n - 1];
        QTest::newRow("attempt 60") << 60 << 1800;
    }
    void retryDelaysDoubleUpToHalfAnHour()
    {
        QFETCH(int, attempts);
        QFETCH(int, seconds);
        QCOMPARE(BugReportService::retryDelay(attempts).count(), qint64(seconds));
    }

    void transportFailuresNameNoSecret()
    {
        HarniskRunAppConfig config = test::kitConfig();
        config.bugReportingEnabled = true;
        const test::RefusedPort refused;
        config.bugReportEndpoint = QUrl(
            QStringLiteral("http://reporter:hunter2@127.0.0.1:%1/reports?token=tok-99").arg(refused.port()));
        config.bugReportAPIKey = QStringLiteral("key-77");
        const auto reports = service(config);
        reports->capture(capturedEntry(QStringLiteral("disk full")));
        const std::optional<QString> error = reports->status().lastError;
        QVERIFY(error && !error->isEmpty());
        for (const QString& secret : {QStringLiteral("hunter2"), QStringLiteral("tok-99"), QStringLiteral("key-77")})
            QVERIFY2(!error->contains(secret), qPrintable(*error));
        QCOMPARE(reports->pending().front().attempts, 1);
    }

    void aNewCaptureReplacesTheWaitingReport()
    {
        test::HttpStub stub;
        stub.route("/reports", {500, "first"});
        const auto reports = service(endpointConfig(stub.port()));
        reports->capture(capturedEntry(QStringLiteral("disk full"), 1));
        reports->capture(capturedEntry(QStringLiteral("other"), 1));
        stub.route("/reports", {500, "second"});
        // Same error again while it waits for its retry: uploaded at once, attempts kept.
        reports->capture(capturedEntry(QStringLiteral("disk full"), 2));

        const auto requests = stub.requests();
        QCOMPARE(requests.size(), 3); // "disk full", "other", "disk full" again
        QCOMPARE(BugReport::fromJson(json::parseObject(requests[2].body).value(QStringLiteral("report"))).error.count,
                 qint64(2));
        const auto pending = reports->pending();
        QCOMPARE(pending.size(), std::size_t(2));
        QCOMPARE(pending[0].report.error.message, QStringLiteral("disk full"));
        QCOMPARE(pending[0].report.error.count, qint64(2));
        QCOMPARE(pending[0].attempts, 2);
        QCOMPARE(pending[0].lastError, std::optional<QString>(QStringLiteral("HTTP 500: second")));
        QVERIFY(qAbs(reports->status().lastAttemptAt->msecsTo(pending[0].nextAttemptAt) - 10000) < 1000);
        QCOMPARE(pending[1].report.error.message, QStringLiteral("other"));
    }

    void aReportReplacedDuringItsUploadIsStillSent()
    {
        test::HttpStub stub;
        stub.route("/reports", {201, "{}", {}, 1500});
        const auto reports = service(endpointConfig(stub.port()));
        auto first = std::async(std::launch::async,
                                [&] { reports->capture(capturedEntry(QStringLiteral("disk full"), 1)); });
        QTRY_COMPARE(stub.requests().size(), 1);
        // The upload of count 1 is on its way; count 2 replaces it in the queue.
        reports->capture(capturedEntry(QStringLiteral("disk full"), 2));
        first.get();

        const auto requests = stub.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(BugReport::fromJson(json::parseObject(requests[1].body).value(QStringLiteral("report"))).error.count,
                 qint64(2));
        QVERIFY(reports->pending().empty());
        QCOMPARE(reports->recent().size(), std::size_t(2));
    }

    // An error that names a password or a key reaches the endpoint and the chat bot masked.
    void secretsInAReportAreMasked()
    {
        test::HttpStub stub;
        stub.route("/reports", {201, "{}"});
        stub.route("/botTOKEN-1/sendMessage", {200, "{\"ok\":true}"});
        HarniskRunAppConfig config = endpointConfig(stub.port());
        config.telegramBotToken = QStringLiteral("TOKEN-1");
        config.telegramChatID = QStringLiteral("42");
        config.telegramApiBase = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(stub.port()));
        const auto reports = service(config);
        reports->capture(capturedEntry(QStringLiteral("push to https://anna:s3cr3t@git.example.com failed"), 1,
                                       QStringLiteral("f1\nGITHUB_TOKEN=ghp_u8jzPde0IgxLd6GncfBAepfJBd0Kh8oOOL8d")));

        const auto requests = stub.requests();
        QCOMPARE(requests.size(), 2);
        for (const auto& request : requests) {
            QVERIFY2(!request.body.contains("s3cr3t"), request.body.constData());
            QVERIFY2(!request.body.contains("ghp_u8jz"), request.body.constData());
        }
        const auto upload = std::find_if(requests.begin(), requests.end(),
                                         [](const auto& request) { return request.path == "/reports"; });
        QVERIFY(upload != requests.end());
        const BugReport sent = BugReport::fromJson(json::parseObject(upload->body).value(QStringLiteral("report")));
        QCOMPARE(sent.error.message, QStringLiteral("push to https://anna:***@git.example.com failed"));
        QCOMPARE(sent.error.stackTrace, QStringLiteral("f1\nGITHUB_TOKEN=***"));
    }

    void aChatBotHearsOfNewErrorsOnly()
    {
        test::HttpStub stub;
        stub.route("/botTOKEN-1/sendMessage", {200, "{\"ok\":true}"});
        HarniskRunAppConfig config = test::kitConfig();
        config.bugReportingEnabled = true;
        config.telegramBotToken = QStringLiteral("TOKEN-1");
        config.telegramChatID = QStringLiteral("42");
        config.telegramDisableNotification = true;
        config.telegramApiBase = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(stub.port()));
        const auto reports = service(config);
        reports->capture(capturedEntry(QStringLiteral("disk full"), 1));
        reports->capture(capturedEntry(QStringLiteral("disk full"), 2));
        reports->capture(capturedEntry(QStringLiteral("disk full"), 3));
        reports->captureRecoveredCrash(QStringLiteral("[t] [Signal] SIGSEGV"), QStringLiteral("f1"));

        const auto requests = stub.requests();
        QCOMPARE(requests.size(), 2);
        const QJsonObject notice = json::parseObject(requests[0].body);
        QCOMPARE(requests[0].path, QByteArray("/botTOKEN-1/sendMessage"));
        QCOMPARE(notice.value(QStringLiteral("chat_id")).toString(), QStringLiteral("42"));
        QCOMPARE(notice.value(QStringLiteral("disable_notification")).toBool(), true);
        QVERIFY(notice.value(QStringLiteral("text")).toString().contains(QStringLiteral("\nMessage: disk full\n")));
        QVERIFY(json::parseObject(requests[1].body)
                    .value(QStringLiteral("text"))
                    .toString()
                    .endsWith(QStringLiteral("\nRecovered: true")));
        QCOMPARE(reports->recent().size(), std::size_t(4));
        QVERIFY(!QFileInfo::exists(kitfiles::bugReportQueuePath()));
        QVERIFY(reports->status().telegramConfigured);
    }

    void noticeText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("recovered");
        QTest::addColumn<QString>("messageLine");
        const QString m220(220, QLatin1Char('m'));
        QTest::newRow("220 characters") << m220 << false << m220;
        QTest::newRow("221 characters") << m220 + "x" << false << QString(217, QLatin1Char('m')) + "...";
        QTest::newRow("line breaks") << "first\nsecond" << true << "first second";
    }
    void noticeText()
    {
        QFETCH(QString, message);
        QFETCH(bool, recovered);
        QFETCH(QString, messageLine);
        BugReport report;
        report.app = {QStringLiteral("org.tavrin.Tavrin"), QStringLiteral("Tavrin"), QStringLiteral("1.2"),
                      QStringLiteral("7"), QStringLiteral("release")};
        report.error.message = message;
        report.error.type = QStringLiteral("WriteError");
        report.error.hash = QStringLiteral("1a47e90b");
        report.error.count = 3;
        report.error.recoveredFromPreviousSession = recovered;
        QStringList lines{"HarniskRunApp Crash Alert",
                          "App: Tavrin",
                          "Bundle: org.tavrin.Tavrin",
                          "Version: 1.2 (7) [release]",
                          "Error: WriteError",
                          "Message: " + messageLine,
                          "Hash: 1a47e90b",
                          "Count: 3"};
        if (recovered)
            lines << QStringLiteral("Recovered: true");
        QCOMPARE(BugReportService::makeTelegramMessage(report), lines.join(QLatin1Char('\n')));
    }

    void aLongNoticeIsCut()
    {
        BugReport report;
        report.app.appName = QString(4000, QLatin1Char('a'));
        const QString notice = BugReportService::makeTelegramMessage(report);
        QCOMPARE(notice.size(), 3600);
        QVERIFY(notice.endsWith(QStringLiteral("a...")));
    }

    void stackTracesAreCutForCapturesOnly_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("recovered");
        QTest::addColumn<int>("kept");
        QTest::newRow("12,001 captured") << 12001 << false << 12000;
        QTest::newRow("12,000 captured") << 12000 << false << 12000;
        QTest::newRow("13,000 recovered") << 13000 << true << 13000;
    }
    void stackTracesAreCutForCapturesOnly()
    {
        QFETCH(int, length);
        QFETCH(bool, recovered);
        QFETCH(int, kept);
        auto forwarder = std::make_shared<test::RecordingForwarder>();
        const HarniskRunAppConfig config = test::forwardingConfig(forwarder);
        const auto reports = service(config);
        const QString stack(length, QLatin1Char('s'));
        if (recovered)
            reports->captureRecoveredCrash(QStringLiteral("h"), stack);
        else
            reports->capture(capturedEntry(QStringLiteral("x"), 1, stack));
        QCOMPARE(forwarder->reports().front().error.stackTrace.size(), kept);
        QCOMPARE(reports->recent().front().error.stackTrace.size(), kept);
    }

    void theRecentListKeeps150()
    {
        auto forwarder = std::make_shared<test::RecordingForwarder>();
        const HarniskRunAppConfig config = test::forwardingConfig(forwarder);
        const auto reports = service(config);
        for (int i = 0; i < 151; ++i)
            reports->capture(capturedEntry(QString::number(i)));
        const auto recent = reports->recent();
        QCOMPARE(recent.size(), std::size_t(150));
        QCOMPARE(recent.front().error.message, QStringLiteral("1"));
        QCOMPARE(recent.back().error.message, QStringLiteral("150"));
    }

    void switchedOffItCapturesNothing()
    {
        auto forwarder = std::make_shared<test::RecordingForwarder>();
        HarniskRunAppConfig config = test::forwardingConfig(forwarder);
        config.bugReportingEnabled = false;
        const auto reports = service(config);
        reports->capture(capturedEntry(QStringLiteral("x")));
        reports->captureRecoveredCrash(QStringLiteral("h"), QString());
        QVERIFY(forwarder->reports().empty());
        QVERIFY(reports->recent().empty());
    }

    void anEarlierRunsQueueGoesOutAfterStart()
    {
        test::HttpStub stub;
        stub.route("/reports", {200, "{}"});
        const BugReport first = BugReportModelFactory::build(capturedEntry(QStringLiteral("first")), std::nullopt);
        const BugReport second = BugReportModelFactory::build(capturedEntry(QStringLiteral("second")), std::nullopt);
        const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-60);
        test::writeFile(
            kitfiles::bugReportQueuePath(),
            json::compact(QJsonObject{
                {QStringLiteral("pending"), QJsonArray{queuedItem(first, 3, past), queuedItem(second, 0, past)}}}));
        const auto reports = service(endpointConfig(stub.port()));
        QCOMPARE(reports->pending().size(), std::size_t(2));
        QElapsedTimer clock;
        clock.start();
        reports->start();
        QTRY_COMPARE(stub.requests().size(), 2);
        QVERIFY(clock.elapsed() >= 800);
        QStringList order;
        for (const test::StubRequest& request : stub.requests())
            order << BugReport::fromJson(json::parseObject(request.body).value(QStringLiteral("report"))).error.message;
        QCOMPARE(order, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QTRY_VERIFY(reports->pending().empty());
        // The drain writes the emptied queue after it took the item out: the test ends after
        // that write, which would otherwise land in the next test's kit folder.
        QTRY_VERIFY(queueFile().contains(QStringLiteral("pending"))
                    && queueFile().value(QStringLiteral("pending")).toArray().isEmpty());
    }

    void aQueueFileThatDoesNotReadIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("loaded");
        const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-60);
        const BugReport kept = BugReportModelFactory::build(capturedEntry(QStringLiteral("kept")), std::nullopt);
        QJsonObject broken = queuedItem(kept, 0, past);
        broken.remove(QStringLiteral("attempts"));
        QTest::newRow("not JSON") << QByteArray("{\"pending\":[") << 0;
        QTest::newRow("no list") << QByteArray("{\"items\":[]}") << 0;
        QTest::newRow("one bad item among good ones") << json::compact(QJsonObject{
            {QStringLiteral("pending"), QJsonArray{queuedItem(kept, 1, past), broken, queuedItem(kept, 2, past)}}})
                                                      << 2;
    }
    void aQueueFileThatDoesNotReadIsSetAside()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, loaded);
        test::writeFile(kitfiles::bugReportQueuePath(), content);
        const test::RefusedPort refused;
        HarniskRunAppConfig config = endpointConfig(refused.port());
        const test::KitLogRecorder recorder;
        const auto reports = service(config);
        QCOMPARE(int(reports->pending().size()), loaded);
        QCOMPARE(recorder.texts().filter(QStringLiteral("bug report queue")).size(), 1);
        reports->capture(capturedEntry(QStringLiteral("new")));
        const QStringList copies =
            QDir(kitfiles::folder()).entryList({QStringLiteral("bug_report_queue.v1.json.unreadable-*")}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(test::readFile(kitfiles::folder() + u'/' + copies.first()), content);
        QCOMPARE(queueFile().value(QStringLiteral("pending")).toArray().size(), loaded + 1);
        // Once replaced, later writes keep no further copies.
        reports->capture(capturedEntry(QStringLiteral("newer")));
        QCOMPARE(QDir(kitfiles::folder()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files).size(), 1);
    }
};

TAVRIN_TEST(BugReportServiceTest)

#include "BugReportServiceTest.moc"
