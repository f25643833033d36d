#include "QuillonKit/Wire/KitRequest.h"
#include "tests/QuillonKit/HeldTransport.h"
#include "tests/QuillonKit/RecordingStorage.h"
#include "tests/Tavrin/Beta/BetaServiceFixture.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <memory>

using namespace tavrin;
using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using namespace tavrin::betatest;

Q_DECLARE_METATYPE(tavrin::ReportResult)
Q_DECLARE_METATYPE(tavrin::ReportResult::Kind)

namespace QTest {
template <>
char* toString(const tavrin::ReportResult& result)
{
    return qstrdup(qPrintable(QString::number(int(result.kind)) + u": "_qs + result.message));
}
} // namespace QTest

namespace {

// The stop ends within its 2 s though what it waits for does not, and says what it gave up.
void stopsWithinItsLimitSaying(ServiceUnderTest& under, const QString& givenUp)
{
    test::CapturedMessages messages;
    QElapsedTimer stopping;
    stopping.start();
    finish(under.service->stop(), std::chrono::seconds(10));
    const qint64 took = stopping.elapsed();
    QVERIFY2(took < 2000, qPrintable(QString::number(took) + u" ms"_qs));
    QVERIFY(messages.atInfoOrAbove(givenUp));
}

} // namespace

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

    // A report queued while the service was down goes at the next launch of a tester verified on
    // this computer, with no page of the kit opened; nobody else's launch starts the kit.
    void aQueuedReportGoesAtTheNextLaunchOfATester_data()
    {
        QTest::addColumn<bool>("tester");
        QTest::newRow("a verified tester") << true;
        QTest::newRow("not a tester") << false;
    }
    void aQueuedReportGoesAtTheNextLaunchOfATester()
    {
        QFETCH(bool, tester);
        ServiceUnderTest under(false);
        under.fake.setDown(true);
        under.startAndSettle();
        QCOMPARE(under.report(std::nullopt).kind, ReportResult::Kind::queued);
        finish(under.service->stop());
        under.fake.setDown(false);
        under.settings.setValue(QString::fromUtf16(BetaSettings::betaTesterKey), tester);
        under.restart();
        const int bootsBefore = under.boots;
        finish(under.service->resumeForTester());
        QCOMPARE(under.service->hasKit(), tester);
        QCOMPARE(under.boots - bootsBefore, tester ? 1 : 0);
        if (tester) {
            under.fixture.onKit([k = under.fixture.kit]() -> QCoro::Task<> {
                auto settled = k->lifecycle().awaitBootstrap();
                co_await settled;
            });
            QTRY_COMPARE_WITH_TIMEOUT(under.fake.requestsTo(reportsPath).size(), qsizetype(1), 20'000);
            QVERIFY(under.queued().empty());
        } else {
            QCOMPARE(under.fake.requestsTo(reportsPath).size(), qsizetype(0));
        }
    }

    // A stop drops the kit: it leaves the context, and the next start makes a kit of its own
    // instead of answering the one whose session ended.
    void aStopDropsTheKit()
    {
        ServiceUnderTest under;
        under.startAndSettle();
        const std::shared_ptr<QuillonKit> first = under.service->kit();
        QVERIFY(first);
        finish(under.service->stop());
        QVERIFY(!under.service->hasKit());
        QVERIFY(!under.service->context().kit());
        under.startAndSettle();
        QVERIFY(under.service->kit());
        QVERIFY(under.service->kit() != first);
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
        // The service answers a report as the real one does for the tester's state: the kit's own
        // drain, which the filing starts, may reach it before the profile is read again.
        QTest::newRow("approval outstanding")
            << profileAnswer(true, false) << 403 << gateAnswer(u"approval_required"_qs);
        QTest::newRow("phone not confirmed") << profileAnswer(false, false) << 403 << gateAnswer(u"phone_required"_qs);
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

    // The kit's own drain is sending the report when the gate refuses it: the user hears what
    // became of it once that send has ended, and a report told refused never goes later.
    void aRefusalDuringTheKitsOwnSendTellsWhatBecameOfIt_data()
    {
        QTest::addColumn<StubReply>("reportReply");
        QTest::addColumn<StubReply>("screenshotReply");
        QTest::addColumn<ReportResult::Kind>("kind");
        QTest::addColumn<int>("rowsLeft");
        const StubReply report = answered(R"({"id":"r-1","status":"new"})");
        const StubReply screenshot = answered(R"({"id":"a-1"})");
        QTest::newRow("the send fails") << answered("{}", 503) << screenshot << ReportResult::Kind::refused << 0;
        QTest::newRow("the gate stops the send")
            << answered(gateAnswer(u"approval_required"_qs), 403) << screenshot << ReportResult::Kind::refused << 0;
        QTest::newRow("the send arrives") << report << screenshot << ReportResult::Kind::sent << 0;
        QTest::newRow("its screenshot does not arrive")
            << report << answered("{}", 503) << ReportResult::Kind::sentWithoutScreenshot << 1;
    }
    void aRefusalDuringTheKitsOwnSendTellsWhatBecameOfIt()
    {
        QFETCH(StubReply, reportReply);
        QFETCH(StubReply, screenshotReply);
        QFETCH(int, rowsLeft);
        const QString profilePath = u"/v1/testers/me/profile"_qs;
        const QString reports = QString::fromLatin1(reportsPath);
        ServiceUnderTest under;
        const auto held = std::make_shared<HeldTransport>(under.fixture.parts.transport);
        under.fixture.parts.transport = held;
        under.fake.answer(profilePath.toLatin1(), {answered(profileAnswer(true, false))});
        under.fake.answer(reportsPath, {reportReply});
        under.fake.answer("/v1/testers/me/bug-reports/r-1/attachments", {screenshotReply});
        under.startAndSettle();
        held->hold(reports);
        held->hold(profilePath);
        test::CapturedMessages messages;
        std::optional<ReportResult> result;
        [](QuillonKitService& service, std::shared_ptr<QuillonKit> kit,
           std::optional<ReportResult>& out) -> QCoro::Task<> {
            // Once the report is stored, the kit's own drain takes it.
            auto reporting = service.reportBug(u"Title"_qs, u"Details"_qs, u"MenuBar"_qs, png,
                                               [kit] { kitThread().post([kit] { kit->reports().flushOutbox(); }); });
            out = co_await reporting;
        }(*under.service, under.fixture.kit, result);
        // The send is under way and the gate is being asked; the answer refuses.
        QTRY_COMPARE(held->heldCount(reports), 1);
        QTRY_VERIFY(held->heldCount(profilePath) >= 1);
        held->release(profilePath);
        QTRY_VERIFY(messages.atInfoOrAbove(u"is withdrawn once its send under way ends"_qs));
        QVERIFY(!result);
        held->release(reports);
        QTRY_VERIFY(result.has_value());
        QFETCH(ReportResult::Kind, kind);
        QCOMPARE(result->kind, kind);
        QCOMPARE(result->message.isEmpty(), kind != ReportResult::Kind::refused);
        QCOMPARE(int(under.queued().size()), rowsLeft);
        under.flush();
        QCOMPARE(under.fake.requestsTo(reportsPath).size(), 1);
    }

    // Refused for good: not sent, the service's reason told, and nothing left to go later.
    void aReportRefusedForGoodIsNotSent_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("400 with a message") << 400 << QByteArray(R"({"message":"Title is too long"})")
                                            << u"the service refused it (400: Title is too long)"_qs;
        QTest::newRow("422 with an error word")
            << 422 << QByteArray(R"({"error":"invalid"})") << u"the service refused it (422: invalid)"_qs;
    }
    void aReportRefusedForGoodIsNotSent()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        ServiceUnderTest under;
        under.fake.answer(reportsPath, {answered(answer, status)});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"refused for good"_qs));
        const ReportResult result = under.report(png);
        QCOMPARE(result.kind, ReportResult::Kind::notSent);
        QTEST(result.message, "message");
        QVERIFY(under.queued().empty());
        // A new sign-in gives refused rows another try: this one was withdrawn, it never goes.
        QVERIFY(under.fixture.onKit([k = under.fixture.kit]() -> QCoro::Task<bool> {
            auto signIn = k->session().loginAnonymous(u"WREN-HOLLOW"_qs, std::nullopt);
            co_return co_await signIn;
        }));
        under.flush();
        QCOMPARE(under.fake.requestsTo(reportsPath).size(), 1);
    }

    // A full disk: the report could not be stored, and is never said to be saved; sent at once it
    // is sent, otherwise not sent.
    void aReportThatCouldNotBeStored_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<ReportResult>("result");
        QTest::newRow("service down") << true
                                      << ReportResult{ReportResult::Kind::notSent,
                                                      u"it couldn’t be saved on this computer (is the disk full?)"_qs};
        QTest::newRow("service up") << false << ReportResult{ReportResult::Kind::sent, {}};
    }
    void aReportThatCouldNotBeStored()
    {
        QFETCH(bool, down);
        ServiceUnderTest under;
        auto full = std::make_shared<test::RecordingStorage>(under.fixture.parts.storage);
        under.fixture.parts.storage = full;
        finish(under.service->start());
        full->refuseWritesOf(u"outbox_"_qs);
        under.fake.setDown(down);
        bool saidSaved = false;
        QTEST(finish(under.service->reportBug(u"Title"_qs, u"Details"_qs, u"MenuBar"_qs, png,
                                              [&saidSaved] { saidSaved = true; })),
              "result");
        QVERIFY(!saidSaved);
        QVERIFY(under.queued().empty());
        // Nothing of it goes later: told not sent, it is not sent.
        const qsizetype tried = under.fake.requestsTo(reportsPath).size();
        under.fake.setDown(false);
        under.flush();
        QCOMPARE(under.fake.requestsTo(reportsPath).size(), tried);
    }

    // The report arrived, its screenshot did not: it waits beside the report and goes alone.
    void aScreenshotThatDidNotArriveWaitsBesideItsReport()
    {
        ServiceUnderTest under;
        under.fake.answer("/v1/testers/me/bug-reports/r-1/attachments",
                          {answered("{}", 503), answered(R"({"id":"a-1"})")});
        QCOMPARE(under.report(png).kind, ReportResult::Kind::sentWithoutScreenshot);
        const std::vector<OutboxRow> rows = under.queued();
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows.front().reportId, std::optional(u"r-1"_qs));
        under.flush();
        const auto uploads = under.fake.requestsTo("/v1/testers/me/bug-reports/r-1/attachments");
        QCOMPARE(uploads.size(), 2);
        QVERIFY(uploads.back().body.contains(png.toBase64()));
        QCOMPARE(under.fake.requestsTo(reportsPath).size(), 1);
        QVERIFY(under.queued().empty());
    }

    // The first send and the later one are the same report under one key: the stored row's id.
    void oneReportGoesUnderOneKey()
    {
        ServiceUnderTest under;
        under.fake.answer(reportsPath, {answered("{}", 503), answered(R"({"id":"r-1","status":"new"})")});
        finish(under.service->start());
        QCOMPARE(under.report(png).kind, ReportResult::Kind::queued);
        const QString localId = under.queued().front().localId;
        under.flush();
        const auto reports = under.fake.requestsTo(reportsPath);
        QVERIFY(reports.size() >= 2);
        for (const auto& report : reports)
            QCOMPARE(report.headers.value("x-idempotency-key"), localId.toUtf8());
        QVERIFY(under.queued().empty());
    }

    // Stored before anything is sent: the caller hears it before the service has answered.
    void theCallerHearsTheReportIsStoredBeforeTheSend()
    {
        ServiceUnderTest under;
        finish(under.service->start());
        qsizetype sentWhenStored = -1;
        const ReportResult result = finish(
            under.service->reportBug(u"Title"_qs, u"Details"_qs, u"MenuBar"_qs, png, [&under, &sentWhenStored] {
                sentWhenStored = under.fake.requestsTo(reportsPath).size();
            }));
        QCOMPARE(result.kind, ReportResult::Kind::sent);
        QCOMPARE(sentWhenStored, qsizetype(0));
    }

    // The quit waits 2 s for the stop: a session's end the service answers slowly or never is
    // given up within that, and the kit is let go at once; one answered in time is sent as before.
    void aStopEndsInTimeAndLetsTheKitGo_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("inTime");
        QTest::newRow("the session's end answered at once") << 0 << true;
        // Unanswered for far longer than the test waits: only the release ends the exchange.
        QTest::newRow("the session's end never answered") << 600'000 << false;
    }
    void aStopEndsInTimeAndLetsTheKitGo()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, inTime);
        const QByteArray endPath = "/v1/testers/sessions/s-9";
        ServiceUnderTest under;
        StubReply end = answered("{}");
        end.delayMs = delayMs;
        under.fake.answer(endPath, {end});
        under.startAndSettle();
        const std::weak_ptr<QuillonKit> watched = std::exchange(under.fixture.kit, nullptr);
        test::CapturedMessages messages;
        QElapsedTimer stopping;
        stopping.start();
        finish(under.service->stop());
        const qint64 took = stopping.elapsed();
        QVERIFY2(took < 1500, qPrintable(QString::number(took) + u" ms"_qs));
        QCOMPARE(messages.atInfoOrAbove(u"[QVN] session ended (lifecycle_flush)"_qs), inTime);
        if (inTime) {
            QCOMPARE(under.fake.requestsTo(endPath).size(), qsizetype(1));
            QCOMPARE(
                QJsonDocument::fromJson(under.fake.requestsTo(endPath).front().body).object().value(u"end_reason"_qs),
                QJsonValue(u"lifecycle_flush"_qs));
        }
        // Nothing keeps the kit past its release: not the session's end still under way.
        QTRY_VERIFY_WITH_TIMEOUT(watched.expired(), 10'000);
    }

    // The quit during a start: the kit being started is released at once (before its session is
    // asked for, or while the service leaves that unanswered, so that the exchange ends as
    // cancelled), the stop ends in time, and the start installs nothing and opens no session.
    void aStopDuringAStartEndsInTimeAndLetsTheKitGo_data()
    {
        QTest::addColumn<bool>("kitMade");
        QTest::newRow("before the kit is made") << false;
        QTest::newRow("while its session is asked for") << true;
    }
    void aStopDuringAStartEndsInTimeAndLetsTheKitGo()
    {
        QFETCH(bool, kitMade);
        const QByteArray sessionsPath = "/v1/testers/sessions";
        ServiceUnderTest under;
        if (kitMade) {
            StubReply unanswered = answered(sessionAnswer(u"s-9"_qs));
            // Unanswered for far longer than the test waits: only the release ends the exchange.
            unanswered.delayMs = 600'000;
            under.fake.answer(sessionsPath, {unanswered});
        }
        const auto started = std::make_shared<bool>(false);
        [](QuillonKitService& service, std::shared_ptr<bool> ended) -> QCoro::Task<> {
            auto starting = service.start();
            co_await starting;
            *ended = true;
        }(*under.service, started);
        QVERIFY(under.service->isStarting());
        if (kitMade)
            QTRY_VERIFY_WITH_TIMEOUT(under.fixture.kit && !under.fake.requestsTo(sessionsPath).isEmpty(), 20'000);
        else
            QVERIFY(!under.fixture.kit);
        QElapsedTimer stopping;
        stopping.start();
        finish(under.service->stop(), std::chrono::seconds(10));
        const qint64 took = stopping.elapsed();
        QVERIFY2(took < 1500, qPrintable(QString::number(took) + u" ms"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(*started, 10'000);
        QVERIFY(!under.service->hasKit());
        QVERIFY(!under.service->context().kit());
        QCOMPARE(under.boots, 1);
        QCOMPARE(under.fake.requestsTo(sessionsPath).size(), qsizetype(kitMade ? 1 : 0));
        QCOMPARE(under.fake.requestsTo("/v1/testers/sessions/s-9").size(), qsizetype(0));
        QVERIFY(under.fixture.kit);
        const std::weak_ptr<QuillonKit> watched = std::exchange(under.fixture.kit, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(watched.expired(), 10'000);
    }

    // A start that its stop cannot end (its kit not made yet, nothing to release) holds the quit
    // no longer than its 2 s: the stop gives the start up and says so; the kit the start makes
    // later is let go, never installed.
    void aStopGivesUpAStartThatDoesNotEnd()
    {
        ServiceUnderTest under;
        under.beforeKit = std::make_shared<test::JobGate>();
        const auto started = std::make_shared<bool>(false);
        [](QuillonKitService& service, std::shared_ptr<bool> ended) -> QCoro::Task<> {
            auto starting = service.start();
            co_await starting;
            *ended = true;
        }(*under.service, started);
        QTRY_COMPARE(under.boots, 1);
        stopsWithinItsLimitSaying(under, u"the kit's start did not end on the stop"_qs);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!*started);
        under.beforeKit->open();
        QTRY_VERIFY_WITH_TIMEOUT(*started, 10'000);
        QVERIFY(!under.service->hasKit());
        QVERIFY(under.fixture.kit);
        const std::weak_ptr<QuillonKit> watched = std::exchange(under.fixture.kit, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(watched.expired(), 10'000);
    }

    // A start-up its kit's release cannot end (the first drain's send held below the kit's
    // exchanges) holds the quit no longer than its 2 s either: the stop gives it up and says so.
    void aStopGivesUpAStartUpThatDoesNotEnd()
    {
        ServiceUnderTest under;
        under.fake.setDown(true);
        under.startAndSettle();
        QCOMPARE(under.report(std::nullopt).kind, ReportResult::Kind::queued);
        finish(under.service->stop());
        under.fake.setDown(false);
        const QString reports = QString::fromLatin1(reportsPath);
        const auto held = std::make_shared<HeldTransport>(under.fixture.parts.transport);
        under.fixture.parts.transport = held;
        held->hold(reports);
        under.restart();
        finish(under.service->start());
        QVERIFY(under.service->hasKit());
        QTRY_COMPARE_WITH_TIMEOUT(held->heldCount(reports), 1, 20'000);
        stopsWithinItsLimitSaying(under, u"the kit's start-up did not end on its release"_qs);
        if (QTest::currentTestFailed())
            return;
        held->release(reports);
        const std::weak_ptr<QuillonKit> watched = std::exchange(under.fixture.kit, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(watched.expired(), 10'000);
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
        QCOMPARE(under.fixture.onKit(
                     [k = under.fixture.kit]() -> QCoro::Task<qint64> { co_return k->weekly().rawMetrics().errors; }),
                 errors);
    }
};

TAVRIN_TEST(QuillonKitServiceTest)
#include "QuillonKitServiceTest.moc"
