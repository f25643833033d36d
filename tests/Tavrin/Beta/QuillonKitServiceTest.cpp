#include "QuillonKit/PersistedAuth.h"
#include "QuillonKit/QVNAccessModel.h"
#include "QuillonKit/URLSessionTransport.h"
#include "Tavrin/Beta/BetaSettings.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "tests/QuillonKit/FakeTesterService.h"
#include "tests/QuillonKit/KitAnswers.h"
#include "tests/QuillonKit/KitFixture.h"
#include "tests/support/TestRegistry.h"

#include <QUuid>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

namespace {

const QByteArray reportsPath = "/v1/testers/me/bug-reports";

StubReply answered(const QByteArray& body, int status = 200)
{
    return StubReply{status, body, {}, 0};
}

// The service over a settings domain of its own and a kit against the recording tester service:
// signed in as "tester-7", sessions "s-9" then "s-10", reports answered "r-1", its screenshot
// taken. `boots` counts the kits asked for; `declines` makes the kit stay off.
struct ServiceUnderTest {
    explicit ServiceUnderTest(bool switchOn = true)
        : settings(u"beta-service-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces)),
          fixture(std::make_shared<URLSessionTransport>(), fake.baseUrl())
    {
        settings.setValue(QString::fromUtf16(BetaSettings::serviceAddressKey), fake.baseUrl());
        settings.setValue(QString::fromUtf16(BetaSettings::projectIdKey), u"proj-1"_qs);
        settings.setValue(QString::fromUtf16(BetaSettings::developerLiveLinkKey), switchOn);
        fixture.store(fixture.keyOf(u"auth."_qs),
                      PersistedAuth{u"tok"_qs, u"tester-7"_qs, u"KESTREL-BIRCHAM"_qs, u"proj-1"_qs}.toJson());
        fake.answer("/auth/tester/anonymous", {answered(signInAnswer(u"tok"_qs))});
        fake.answer("/v1/testers/sessions", {answered(sessionAnswer(u"s-9"_qs)), answered(sessionAnswer(u"s-10"_qs))});
        fake.answer("/v1/testers/sessions/s-9", {answered("{}")});
        fake.answer("/v1/testers/me/profile", {answered(profileAnswer(true, true))});
        fake.answer(reportsPath, {answered(R"({"id":"r-1","status":"new"})")});
        fake.answer("/v1/testers/me/bug-reports/r-1/attachments", {answered(R"({"id":"a-1"})")});
        service = std::make_unique<QuillonKitService>(
            settings, [this](QuillonKitConfig config) -> QCoro::Task<std::shared_ptr<QuillonKit>> {
                ++boots;
                if (declines)
                    co_return std::shared_ptr<QuillonKit>();
                QuillonKit::Parts parts = fixture.parts;
                auto starting = QuillonKit::initialize(std::move(config), std::move(parts), QVNChannel::beta);
                std::shared_ptr<QuillonKit> made = co_await starting;
                fixture.kit = made;
                co_return made;
            });
    }
    ~ServiceUnderTest() { QVNAccessModel::shared().hide(); }

    std::vector<OutboxRow> queued()
    {
        return fixture.onKit([k = fixture.kit]() -> QCoro::Task<std::vector<OutboxRow>> { co_return k->outbox().rows(); });
    }
    // A pass as when the way opens again: rows that wait out a failure go now.
    void flush()
    {
        fixture.onKit([k = fixture.kit]() -> QCoro::Task<> {
            k->outbox().retryNow();
            auto flushing = k->flushOutbox();
            co_await flushing;
        });
    }
    ReportResult report(std::optional<QByteArray> png)
    {
        return finish(service->reportBug(u"Title"_qs, u"Details"_qs, u"MenuBar"_qs, std::move(png)));
    }

    FakeTesterService fake;
    Defaults settings;
    KitFixture fixture;
    std::unique_ptr<QuillonKitService> service;
    int boots = 0;
    bool declines = false;
};

const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(64, 'x');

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
        finish(under.service->start());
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
        finish(under.service->start());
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
        QTest::newRow("the gate at the report") << profileAnswer(true, true) << 403
                                                << gateAnswer(u"approval_required"_qs);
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
        QCOMPARE(under.fixture.onKit(
                     [k = under.fixture.kit]() -> QCoro::Task<qint64> { co_return k->rawMetrics().errors; }),
                 errors);
    }
};

TAVRIN_TEST(QuillonKitServiceTest)
#include "QuillonKitServiceTest.moc"
