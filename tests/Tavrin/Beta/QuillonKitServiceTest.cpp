#include "tests/Tavrin/Beta/BetaServiceFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using namespace tavrin::betatest;

// The application's door to the kit: one start for many callers, the access it answers, how a
// report ends (sent, queued with its screenshot, refused, or nothing to file with) and the end.
class QuillonKitServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withNeitherSwitchTheAccessIsHiddenAndNoKitStarts()
    {
        ServiceUnderTest under(false);
        QCOMPARE(finish(under.service->access(false)), QVNAccess::hidden);
        QCOMPARE(under.boots, 0);
        QCOMPARE(finish(under.service->access(true)), QVNAccess::ready);
        QCOMPARE(under.boots, 1);
    }

    void twoStartsAtOnceBootOnce()
    {
        ServiceUnderTest under;
        bool firstEnded = false;
        [](QuillonKitService& service, bool& ended) -> QCoro::Task<> {
            auto starting = service.start();
            co_await starting;
            ended = true;
        }(*under.service, firstEnded);
        finish(under.service->start());
        QVERIFY(firstEnded);
        QCOMPARE(under.boots, 1);
        QVERIFY(under.service->hasKit());
    }

    void aDeclinedKitLeavesNothingToFileWith()
    {
        ServiceUnderTest under;
        under.declines = true;
        QCOMPARE(under.report(std::nullopt).kind, ReportResult::Kind::unavailable);
        QVERIFY(!under.service->hasKit());
        QVERIFY(!finish(under.service->prepareVerification()));
        QCOMPARE(under.boots, 2);
    }

    // Started while the service is down: the kit stays, the report waits and goes once it is back.
    void anOfflineStartKeepsTheKitAndTheReportWaits()
    {
        ServiceUnderTest under;
        under.fake.setDown(true);
        under.startAndSettle();
        QVERIFY(under.service->hasKit());
        const ReportResult result = under.report(std::nullopt);
        QCOMPARE(result.kind, ReportResult::Kind::queued);
        QCOMPARE(int(under.queued().size()), 1);
        under.fake.setDown(false);
        under.flush();
        QCOMPARE(under.fake.requestsTo(reportsPath).size(), 1);
        QCOMPARE(QJsonDocument::fromJson(under.fake.requestsTo(reportsPath).front().body).object().value(u"title"_qs),
                 QJsonValue(u"Title"_qs));
        QVERIFY(under.queued().empty());
    }

    void aScreenshotThatCouldNotGoWaitsWithItsReport()
    {
        ServiceUnderTest under;
        under.fake.answer(reportsPath, {answered("{}", 503)});
        under.startAndSettle();
        QCOMPARE(under.report(png).kind, ReportResult::Kind::queued);
        const std::vector<OutboxRow> rows = under.queued();
        QCOMPARE(int(rows.size()), 1);
        QVERIFY(rows.front().attachments);
        QCOMPARE(rows.front().attachments->front().fileName, u"screenshot.png"_qs);
        under.fake.answer(reportsPath, {answered(R"({"id":"r-1","status":"new"})")});
        under.flush();
        const auto uploads = under.fake.requestsTo("/v1/testers/me/bug-reports/r-1/attachments");
        QCOMPARE(uploads.size(), 1);
        QVERIFY(uploads.front().body.contains(png.toBase64()));
        QVERIFY(under.queued().empty());
    }

    void aReportThatArrivesIsSent_data()
    {
        QTest::addColumn<bool>("withScreenshot");
        QTest::newRow("with a screenshot") << true;
        QTest::newRow("text only") << false;
    }
    void aReportThatArrivesIsSent()
    {
        QFETCH(bool, withScreenshot);
        ServiceUnderTest under;
        under.startAndSettle();
        QCOMPARE(under.report(withScreenshot ? std::optional(png) : std::nullopt).kind, ReportResult::Kind::sent);
        QCOMPARE(under.fake.requestsTo(reportsPath).size(), 1);
        QCOMPARE(under.fake.requestsTo("/v1/testers/me/bug-reports/r-1/attachments").size(), withScreenshot ? 1 : 0);
        QVERIFY(under.queued().empty());
    }

    void aRefusalQueuesNothing_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<int>("reportStatus");
        QTest::addColumn<QByteArray>("reportAnswer");
        QTest::newRow("the gate at the report")
            << profileAnswer(true, true) << 403 << gateAnswer(u"approval_required"_qs);
        QTest::newRow("approval outstanding") << profileAnswer(true, false) << 200 << QByteArray("{}");
        QTest::newRow("phone not confirmed") << profileAnswer(false, false) << 200 << QByteArray("{}");
    }
    void aRefusalQueuesNothing()
    {
        QFETCH(QByteArray, profile);
        QFETCH(int, reportStatus);
        QFETCH(QByteArray, reportAnswer);
        ServiceUnderTest under;
        under.fake.answer("/v1/testers/me/profile", {answered(profile)});
        under.fake.answer(reportsPath, {answered(reportAnswer, reportStatus)});
        const ReportResult result = under.report(png);
        QCOMPARE(result.kind, ReportResult::Kind::refused);
        QVERIFY(!result.message.isEmpty());
        QVERIFY(under.queued().empty());
    }

    void stoppingDuringAStartEndsItsSession()
    {
        ServiceUnderTest under;
        [](QuillonKitService& service) -> QCoro::Task<> {
            auto starting = service.start();
            co_await starting;
        }(*under.service);
        finish(under.service->stop());
        QVERIFY(!under.service->hasKit());
        QCOMPARE(under.boots, 1);
        QCOMPARE(under.fake.requestsTo("/v1/testers/sessions/s-9").size(), 1);
    }

    void anErrorGoesToTheKitOnlyWithTheSwitch_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<qint64>("errors");
        QTest::newRow("on") << true << qint64(1);
        QTest::newRow("off") << false << qint64(0);
    }
    void anErrorGoesToTheKitOnlyWithTheSwitch()
    {
        QFETCH(bool, switchOn);
        QFETCH(qint64, errors);
        ServiceUnderTest under(switchOn);
        finish(under.service->access(true));
        under.service->trackError(u"deep scan atlas: failed"_qs);
        QCOMPARE(
            under.fixture.onKit([k = under.fixture.kit]() -> QCoro::Task<qint64> { co_return k->rawMetrics().errors; }),
            errors);
    }
};

TAVRIN_TEST(QuillonKitServiceTest)
#include "QuillonKitServiceTest.moc"
