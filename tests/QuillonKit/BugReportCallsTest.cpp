/*
 * Drives the bug report calls of a kit against a scripted service and checks both what comes back
 * and which requests went out. A test scripts the answer for a path, runs a coroutine through
 * onKit, then reads the recorded requests with requestsTo and decodes their bodies. Sending a
 * report needs startSession() first, while the list of own reports is asked for without it. Each
 * test builds its own ServiceKit, so answers, session and buffers do not carry over from one test
 * to the next.
 */
#include "QuillonKit/QuillonKitError.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;
using tavrin::test::StubRequest;

namespace {

// Given to each ServiceKit here to adjust its config. Tests that track a screen expect the view to
// turn up as route, breadcrumb and event.
void captureViews(QuillonKitConfig& config)
{
    config.captureScreenViews = true;
}

// Leaves currentScreen alone, so the screen named in the sent body is the one the kit tracked; a
// screen typed here would take its place.
BugReportInput report()
{
    BugReportInput input;
    input.title = QStringLiteral("Save fails");
    input.description = QStringLiteral("Nothing happens");
    return input;
}

BugReportResponse submit(ServiceKit& kit)
{
    // k lives in the lambda object, not in the coroutine frame, so the lambda has to outlive the
    // coroutine. What the coroutine throws comes out of onKit, which the tests for failures rely
    // on.
    return kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<BugReportResponse> {
        auto call = k->reports().submitBugReport(report());
        co_return co_await call;
    });
}

} // namespace

class BugReportCallsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutASessionNothingIsSent()
    {
        ServiceKit kit(captureViews);
        QVERIFY_THROWS_EXCEPTION(QuillonKitError, submit(kit));
        try {
            // Submits a second time only to read the error's kind. If nothing were thrown, the
            // catch block and its check would be skipped, which is why the throw itself is checked
            // first.
            submit(kit);
        } catch (const QuillonKitError& error) {
            QCOMPARE(error.kind(), QuillonKitError::Kind::missingActiveSession);
        }
        // Covers both attempts above: the refusal happens before a request leaves.
        QVERIFY(kit.service.requestsTo(reportsPath).isEmpty());
    }

    void eachReportCarriesItsSessionContextAndAFreshKey()
    {
        ServiceKit kit(captureViews);
        kit.startSession();
        kit.service.answer(reportsPath, {answered(R"({"id":"r-1","status":"new","deduplicated":false})")});
        // The view is tracked before submitting, because the report takes its screen, route and
        // breadcrumbs from what is recorded at that moment.
        kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
            k->reports().trackScreenView(u"Checkout"_qs);
            co_return;
        });
        const BugReportResponse first = submit(kit);
        // The second answer is dropped; this call is there for its request, whose key must differ
        // from the first.
        submit(kit);
        QCOMPARE(first.id, u"r-1"_qs);
        QCOMPARE(first.deduplicated, std::optional<bool>(false));
        const auto sent = kit.service.requestsTo(reportsPath);
        QCOMPARE(sent.size(), 2);
        const QByteArray key = sent.at(0).headers.value("x-idempotency-key");
        // QUuid::fromString gives a null id for text that is no UUID but takes upper-case digits
        // too, so lower case is checked on its own in the next step.
        QVERIFY(!QUuid::fromString(QString::fromLatin1(key)).isNull());
        QCOMPARE(key, key.toLower());
        QVERIFY(key != sent.at(1).headers.value("x-idempotency-key"));
        QCOMPARE(sent.at(0).headers.value("authorization"), QByteArray("Bearer tok"));
        const QJsonObject body = sentBody(sent.at(0));
        QCOMPARE(body.value(u"sessionId"_qs).toString(), u"s-9"_qs);
        QCOMPARE(body.value(u"projectId"_qs).toString(), u"proj-1"_qs);
        QCOMPARE(body.value(u"currentScreen"_qs).toString(), u"Checkout"_qs);
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        QCOMPARE(body.value(u"deviceSnapshot"_qs).toObject(), (QJsonObject{{u"platform"_qs, u"linux"_qs}}));
        const QJsonObject app = body.value(u"appSnapshot"_qs).toObject();
        QCOMPARE(app.value(u"version"_qs).toString(), u"1.2.3"_qs);
        QCOMPARE(app.value(u"currentRoute"_qs).toString(), u"Checkout"_qs);
        QCOMPARE(app.value(u"navigationPath"_qs).toArray(), QJsonArray{u"Checkout"_qs});
        // One tracked view makes one breadcrumb.
        QCOMPARE(body.value(u"breadcrumbs"_qs).toArray().size(), 1);
    }

    // Without a tracked screen, currentScreen still carries the text "unknown", while the route,
    // the navigation path and the breadcrumbs are left out as keys rather than sent empty.
    void aReportBeforeAnyScreenNamesNoRoute()
    {
        ServiceKit kit(captureViews);
        kit.startSession();
        kit.service.answer(reportsPath, {answered(R"({"id":"r-1","status":"new"})")});
        submit(kit);
        const QJsonObject body = sentBody(kit.service.requestsTo(reportsPath).at(0));
        QCOMPARE(body.value(u"currentScreen"_qs).toString(), u"unknown"_qs);
        QVERIFY(!body.value(u"appSnapshot"_qs).toObject().contains(u"currentRoute"_qs));
        QVERIFY(!body.value(u"appSnapshot"_qs).toObject().contains(u"navigationPath"_qs));
        QVERIFY(!body.contains(u"breadcrumbs"_qs));
    }

    void theScreenshotGoesUnderTheAnsweredIdAndItsLossIsReported_data()
    {
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<bool>("lost");
        // A failed upload does not fail the call: with 500 the report's answer still comes back
        // and only the flag tells of the loss.
        QTest::newRow("accepted") << 200 << false;
        QTest::newRow("server error") << 500 << true;
    }
    void theScreenshotGoesUnderTheAnsweredIdAndItsLossIsReported()
    {
        QFETCH(int, uploadStatus);
        QFETCH(bool, lost);
        ServiceKit kit(captureViews);
        kit.startSession();
        // An id with a slash and a query mark from the answer still names one path segment.
        kit.service.answer(reportsPath, {answered(R"({"id":"r/1?x","status":"new"})")});
        // The slash becomes %2F and the question mark %3F. Left as they are, "r/1?x" would split
        // into two segments and start a query after "r/1".
        const QByteArray attachmentsPath = "/v1/testers/me/bug-reports/r%2F1%3Fx/attachments";
        kit.service.answer(
            attachmentsPath,
            {StubReply{
                uploadStatus, R"({"id":"a-1","fileName":"shot.png","fileType":"screenshot","fileSize":4})", {}, 0}});
        // Starts as the opposite of the expected value, so the call has to write the flag in both
        // rows: for "accepted" it goes from true to false. The test and the lambda share it, which
        // keeps the raw pointer valid while the call runs.
        auto flag = std::make_shared<bool>(!lost);
        const BugReportResponse answer = kit.kit.onKit([k = kit.kit.kit, flag]() -> QCoro::Task<BugReportResponse> {
            auto call = k->reports().submitBugReportWithScreenshot(report(), QByteArray("\x89PNG", 4), u"shot.png"_qs,
                                                                   flag.get());
            co_return co_await call;
        });
        QCOMPARE(answer.id, u"r/1?x"_qs);
        QCOMPARE(*flag, lost);
        const auto uploads = kit.service.requestsTo(attachmentsPath);
        // Holds for the 500 row as well: a lost upload is not tried again within the call.
        QCOMPARE(uploads.size(), 1);
        const QJsonObject body = sentBody(uploads.at(0));
        QCOMPARE(body.value(u"fileType"_qs).toString(), u"screenshot"_qs);
        QCOMPARE(body.value(u"mimeType"_qs).toString(), u"image/png"_qs);
        // The four bytes 89 50 4E 47 encode as "iVBO" for the first three and "Rw==" for the last.
        // The size below counts these raw bytes, not the eight characters.
        QCOMPARE(body.value(u"fileData"_qs).toString(), u"iVBORw=="_qs);
        QCOMPARE(body.value(u"fileSize"_qs).toInteger(), 4);
    }

    // The upload needs the id from the report's answer, so a failed report ends the call before
    // it. Here the error reaches the caller, unlike that of a failed upload.
    void aFailedReportUploadsNoScreenshot()
    {
        ServiceKit kit(captureViews);
        kit.startSession();
        kit.service.answer(reportsPath, {StubReply{500, "down", {}, 0}});
        QVERIFY_THROWS_EXCEPTION(QuillonKitError, kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<BugReportResponse> {
            auto call = k->reports().submitBugReportWithScreenshot(report(), QByteArray("png"), u"shot.png"_qs);
            co_return co_await call;
        }));
        // Looks through all requests by their ending, since without an answered id there is no
        // full attachments path to ask for.
        for (const StubRequest& request : kit.service.requests())
            QVERIFY2(!request.path.endsWith("/attachments"), request.path.constData());
    }

    void theOwnListAsksWithAnEncodedStatusFilter_data()
    {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("no status") << std::optional<QString>() << QByteArray(reportsPath + "?limit=20");
        QTest::newRow("plain") << std::optional<QString>(u"open"_qs)
                               << QByteArray(reportsPath + "?limit=20&status=open");
        // The blank turns into %20, the ampersand into %26 and the equals sign into %3D.
        // Unencoded, "x=1" would reach the service as a parameter of its own.
        QTest::newRow("blank and ampersand") << std::optional<QString>(u"in review&x=1"_qs)
                                             << QByteArray(reportsPath + "?limit=20&status=in%20review%26x%3D1");
    }
    void theOwnListAsksWithAnEncodedStatusFilter()
    {
        QFETCH(std::optional<QString>, status);
        QFETCH(QByteArray, path);
        ServiceKit kit(captureViews);
        kit.service.answer(reportsPath, {answered(R"([{"id":"b-2","title":"t2","status":"open","createdAt":"c2"},
                                                {"id":"b-1","title":"t1","status":"fixed","createdAt":"c1","severity":"low"}])")});
        const auto items = kit.kit.onKit([k = kit.kit.kit, status]() -> QCoro::Task<std::vector<MyBugItem>> {
            auto call = k->reports().getMyBugReports(20, status);
            co_return co_await call;
        });
        const auto sent = kit.service.requestsTo(reportsPath);
        QCOMPARE(sent.size(), 1);
        // requestsTo finds the request by its bare path, while the recorded path still has its
        // query, so limit and status are compared here in full.
        QCOMPARE(sent.at(0).path, path);
        QCOMPARE(sent.at(0).method, QByteArray("GET"));
        QCOMPARE(items.size(), std::size_t(2));
        QCOMPARE(items.at(0).id, u"b-2"_qs);
        QCOMPARE(items.at(1).severity, std::optional<QString>(u"low"_qs));
    }

    // One screen view fills two buffers, breadcrumbs and events, which are sent and emptied
    // independently. The first flush loses the breadcrumbs to the 503 but delivers the events; the
    // second sends only the breadcrumbs again; the third has nothing left.
    void aFailedBreadcrumbUploadKeepsItsEntriesWhileSentEventsLeave()
    {
        ServiceKit kit(captureViews);
        kit.startSession();
        kit.service.answer("/v1/testers/sessions/s-9/breadcrumbs", {StubReply{503, "busy", {}, 0}, answered("{}")});
        kit.service.answer("/v1/testers/sessions/s-9/events", {answered("{}")});
        auto flush = [&kit] {
            kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
                auto flushing = k->reports().flushBuffers();
                co_await flushing;
            });
        };
        kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
            k->reports().trackScreenView(u"Home"_qs);
            co_return;
        });
        // The 503 for the breadcrumbs does not come out of flushBuffers; an error here would end
        // the test.
        flush();
        QCOMPARE(kit.service.requestsTo("/v1/testers/sessions/s-9/events").size(), 1);
        const QJsonObject event = sentBody(kit.service.requestsTo("/v1/testers/sessions/s-9/events").at(0))
                                      .value(u"events"_qs)
                                      .toArray()
                                      .at(0)
                                      .toObject();
        QCOMPARE(event.value(u"event_type"_qs).toString(), u"screen_view"_qs);
        QCOMPARE(event.value(u"screen_route"_qs).toString(), u"Home"_qs);
        // A literal time can match only while the kit runs on a fixed clock.
        QCOMPARE(event.value(u"timestamp"_qs).toString(), u"2026-03-02T09:00:00.000Z"_qs);
        flush();
        const auto crumbs = kit.service.requestsTo("/v1/testers/sessions/s-9/breadcrumbs");
        QCOMPARE(crumbs.size(), 2);
        // Equal bodies mean the retry carries the same entries, none lost or doubled.
        QCOMPARE(crumbs.at(1).body, crumbs.at(0).body);
        // The events went with the first flush: the second sends none.
        QCOMPARE(kit.service.requestsTo("/v1/testers/sessions/s-9/events").size(), 1);
        // The second breadcrumb upload succeeded and emptied the buffer, so the count stays at
        // two.
        flush();
        QCOMPARE(kit.service.requestsTo("/v1/testers/sessions/s-9/breadcrumbs").size(), 2);
    }
};

// The moc include that follows is needed because a Q_OBJECT class is declared in this source file;
// without it the class's meta-object code would be missing at link time.
TAVRIN_TEST(BugReportCallsTest)
#include "BugReportCallsTest.moc"
