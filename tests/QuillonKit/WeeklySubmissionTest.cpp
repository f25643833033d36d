/*
 * Exercises the weekly submission from the counters to the wire: screen views are counted, a due
 * check builds and posts the week, and delivery moves last_submission_at forward and takes the
 * sent counts off the counters. ServiceKit supplies a stubbed service, storage and a clock the
 * tests advance by hand. A test scripts the service's answers and seeds the storage before it
 * triggers the check, directly or through resume, sweep or outbox flush, and then reads the
 * recorded requests. Further tests cover the submission list and a summary posted directly.
 */
#include "QuillonKit/Weekly/RawMetrics.h"
#include "QuillonKit/Weekly/SessionMetrics.h"
#include "QuillonKit/Wire/IntegrityHelper.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

namespace {

// Handed to ServiceKit to adjust the configuration before the kit is built. With syncSessions off
// the due check neither posts nor starts a week, as the sync off row below shows.
void weekly(QuillonKitConfig& config)
{
    config.syncSessions = true;
    config.captureScreenViews = true;
}

// Runs one due check to its end, so the caller can look at requests and storage straight away.
// Whether a week goes out depends on last_submission_at and the fixture's clock.
void due(ServiceKit& kit)
{
    kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
        auto check = k->weekly().flushDuePeriodSubmission();
        co_await check;
    });
}

// Tracks the screens in the given order. A repeated name counts as another view, but not as
// another unique screen.
void view(ServiceKit& kit, const QStringList& screens)
{
    kit.run([screens](QuillonKit& k) {
        for (const QString& screen : screens)
            k.reports().trackScreenView(screen);
    });
}

// The last week went out eight days ago: the next check finds a week due.
const QJsonValue eightDaysAgo(u"2026-02-22T09:00:00.000Z"_qs);

// Call this before the check. With nothing stored, the first check would start a week instead of
// sending one.
void weekDue(ServiceKit& kit)
{
    kit.kit.store(u"last_submission_at"_qs, eightDaysAgo);
}

// Reads the counters as they stand, which is how the tests see whether a week has been taken off
// them.
qint64 screenViews(ServiceKit& kit)
{
    return kit.kit.onKit(
        [k = kit.kit.kit]() -> QCoro::Task<qint64> { co_return k->weekly().rawMetrics().totalScreenViews; });
}

} // namespace

class WeeklySubmissionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aDueWeekGoesOutWhenTheAppResumes()
    {
        ServiceKit kit(weekly);
        weekDue(kit);
        kit.service.answer(submissionsPath, {answered(R"({"id":"w-1","status":"pending"})")});
        view(kit, {u"Home"_qs});
        // Resuming is the trigger here; the due check is not called directly.
        kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
            auto resumed = k->lifecycle().onAppResumed();
            co_await resumed;
        });
        const auto posts = kit.service.requestsTo(submissionsPath);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(sentBody(posts.at(0)).value(u"metrics"_qs).toObject().value(u"totalScreenViews"_qs).toInteger(), 1);
        // The delivered view has left the counters, so next week will not count it again.
        QCOMPARE(screenViews(kit), 0);
    }

    // The application's identity as its snapshot names it, never pieced together from names it lacks.
    void theWeekNamesTheApplicationAsItsSnapshotDoes_data()
    {
        QTest::addColumn<QString>("bundleId"); // empty: the snapshot names none
        QTest::addColumn<QString>("sent");
        QTest::newRow("named") << u"app.tavrin.dev"_qs << u"app.tavrin.dev"_qs;
        QTest::newRow("not named") << QString() << u"unknown"_qs;
    }
    void theWeekNamesTheApplicationAsItsSnapshotDoes()
    {
        QFETCH(QString, bundleId);
        ServiceKit kit(weekly);
        weekDue(kit);
        // The unnamed row leaves the key out of the snapshot altogether, rather than storing an
        // empty string there.
        if (!bundleId.isEmpty())
            kit.kit.snapshots->app.insert(u"bundleId"_qs, bundleId);
        kit.service.answer(submissionsPath, {answered(R"({"id":"w-1","status":"pending"})")});
        due(kit);
        const auto posts = kit.service.requestsTo(submissionsPath);
        QCOMPARE(posts.size(), 1);
        const QJsonObject app = sentBody(posts.at(0)).value(u"appMetadata"_qs).toObject();
        // QTEST compares with the sent column of the current row, which is why that column is not
        // fetched above.
        QTEST(app.value(u"bundleId"_qs).toString(), "sent");
        QCOMPARE(app.value(u"version"_qs).toString(), u"1.2.3"_qs);
    }

    void theCountersOfTheLastRunAreReadAtStart()
    {
        ServiceKit kit(weekly);
        RawMetrics earlier;
        earlier.totalScreenViews = 4;
        earlier.screenNames = {u"Home"_qs};
        // A second kit over the same storage is the next run.
        kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
            auto disposal = k->lifecycle().dispose();
            co_await disposal;
        });
        kit.kit.store(RawMetrics::storageKey(), earlier.toJson());
        kit.kit.start();
        // The four views can only come from storage, since nothing was tracked in this run. The
        // kit pointer is read at the time of the call, after the restart.
        QCOMPARE(screenViews(kit), 4);
    }

    void theSweepSendsTheQueueThenTheDueWeek()
    {
        ServiceKit kit(weekly);
        weekDue(kit);
        kit.service.answer(submissionsPath, {answered(R"({"id":"w-1","status":"pending"})")});
        // Puts a report straight into the outbox, so it is the sweep that has to send it.
        kit.run([](QuillonKit& k) {
            k.reports().outbox().enqueue(u"bug_report"_qs, R"({"title":"Stuck","sessionId":"s-9"})", {});
        });
        kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
            auto sweep = k->lifecycle().runDurabilitySweep();
            co_await sweep;
        });
        QCOMPARE(kit.reports().size(), 1);
        QCOMPARE(sentBody(kit.reports().at(0)).value(u"title"_qs).toString(), u"Stuck"_qs);
        QCOMPARE(kit.service.requestsTo(submissionsPath).size(), 1);
        // Both the report and the week have been delivered, so the sweep leaves nothing queued.
        QCOMPARE(kit.queued().size(), std::size_t(0));
    }

    void aDueWeekIsPostedWithItsDigestAndCountsOnDelivery()
    {
        ServiceKit kit(weekly);
        weekDue(kit);
        kit.service.answer(submissionsPath, {answered(R"({"id":"w-1","status":"pending"})")});
        // Home twice and Cart once: three views in total, two unique screens.
        view(kit, {u"Home"_qs, u"Cart"_qs, u"Home"_qs});
        due(kit);
        const auto posts = kit.service.requestsTo(submissionsPath);
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = sentBody(posts.at(0));
        const QJsonObject metricsJson = body.value(u"metrics"_qs).toObject();
        QCOMPARE(metricsJson.value(u"totalScreenViews"_qs).toInteger(), 3);
        QCOMPARE(metricsJson.value(u"uniqueScreens"_qs).toInteger(), 2);
        QCOMPARE(metricsJson.value(u"qualityFlags"_qs).toObject().value(u"routeDepthOk"_qs), QJsonValue(true));
        QCOMPARE(body.value(u"testerId"_qs).toString(), u"tester-7"_qs);
        // The digest seals what was sent.
        QJsonObject unflagged = metricsJson;
        // The digest is computed over the metrics without their quality flags, so they have to
        // come off before it is worked out again. Leaving them in would hash something else.
        unflagged.remove(u"qualityFlags"_qs);
        // Each input is taken from the posted body, so the digest can be checked from what was
        // sent alone.
        QCOMPARE(body.value(u"integrityHash"_qs).toString(),
                 integrity::generateHash(SessionMetrics::fromJson(unflagged), body.value(u"periodStart"_qs).toString(),
                                         body.value(u"periodEnd"_qs).toString(), body.value(u"testerId"_qs).toString(),
                                         body.value(u"deviceId"_qs).toString()));
        const auto start = integrity::parseMillis(body.value(u"periodStart"_qs).toString());
        const auto end = integrity::parseMillis(body.value(u"periodEnd"_qs).toString());
        QVERIFY(start && end);
        // 7 * 86400 = 604800 seconds. The period is exactly a week even though the last submission
        // was eight days ago.
        QCOMPARE(start->secsTo(*end), 604800);
        // The next week is counted from the createdAt of the delivered body, so the two must match
        // exactly.
        QCOMPARE(kit.kit.stored(u"last_submission_at"_qs), QJsonValue(body.value(u"createdAt"_qs)));
        QCOMPARE(screenViews(kit), 0);
        // Not due again within the week.
        kit.kit.advance(6 * 86400);
        due(kit);
        QCOMPARE(kit.service.requestsTo(submissionsPath).size(), 1);
    }

    void aWeekCountsOnlyOnceDeliveredAndKeepsWhatCameMeanwhile()
    {
        ServiceKit kit(weekly);
        weekDue(kit);
        // Answers are used in order: the first attempt is refused with 503, the second is
        // accepted.
        kit.service.answer(submissionsPath,
                           {StubReply{503, "busy", {}, 0}, answered(R"({"id":"w-1","status":"pending"})")});
        view(kit, {u"Home"_qs, u"Cart"_qs});
        due(kit);
        QCOMPARE(kit.service.requestsTo(submissionsPath).size(), 1);
        // A refused week has not been delivered, so both the time of the last submission and the
        // two counted views stay as they were.
        QCOMPARE(kit.kit.stored(u"last_submission_at"_qs), std::optional(eightDaysAgo));
        QCOMPARE(screenViews(kit), 2);
        // Another check while the week waits builds no second one.
        due(kit);
        // The stored time still says a week is due, so it is the waiting entry that has to hold
        // back a second build.
        QCOMPARE(kit.queued().size(), std::size_t(1));

        // Tracked while the week waits, so it belongs to the next one.
        view(kit, {u"Settings"_qs});
        kit.kit.advance(3600); // past the wait after a refusal of the way
        kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
            auto flushing = k->reports().flushOutbox();
            co_await flushing;
        });
        // Delivery has moved the last submission forward, so this check must not add a third post.
        due(kit);
        const auto posts = kit.service.requestsTo(submissionsPath);
        QCOMPARE(posts.size(), 2);
        // The retry sends the queued bytes again. A body built afresh would also have counted
        // Settings.
        QCOMPARE(posts.at(1).body, posts.at(0).body);
        QVERIFY(kit.kit.stored(u"last_submission_at"_qs));
        QCOMPARE(kit.kit.stored(u"last_submission_at"_qs)->toString(),
                 sentBody(posts.at(0)).value(u"createdAt"_qs).toString());
        // Only what the week carried left the counters.
        QCOMPARE(screenViews(kit), 1);
        const QStringList names = kit.kit.onKit(
            [k = kit.kit.kit]() -> QCoro::Task<QStringList> { co_return k->weekly().rawMetrics().screenNames; });
        QCOMPARE(names, QStringList{u"Settings"_qs});
    }

    void theDueCheckCountsSevenDaysFromTheLastSubmission_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<int>("posts");
        // The fixture's clock stands at 2026-03-02T09:00:00Z.
        QTest::newRow("six days 23 hours") << QJsonValue(u"2026-02-23T10:00:00.000Z"_qs) << true << 0;
        // The boundary is inclusive: a full seven days is already due.
        QTest::newRow("exactly seven days") << QJsonValue(u"2026-02-23T09:00:00.000Z"_qs) << true << 1;
        // Times without milliseconds must be read as well. This one is two days old; the next row
        // is 29 days old and due.
        QTest::newRow("seconds form, recent") << QJsonValue(u"2026-02-28T09:00:00Z"_qs) << true << 0;
        QTest::newRow("seconds form, old") << QJsonValue(u"2026-02-01T09:00:00Z"_qs) << true << 1;
        // A last submission ahead of the clock is not due, and the stored time is left alone.
        QTest::newRow("in the future") << QJsonValue(u"2026-03-05T09:00:00.000Z"_qs) << true << 0;
        // A time that cannot be read counts as due, so a damaged value does not stop the weeks for
        // good.
        QTest::newRow("unreadable") << QJsonValue(u"last tuesday"_qs) << true << 1;
        QTest::newRow("nothing stored") << QJsonValue() << true << 0;
        QTest::newRow("sync off") << QJsonValue() << false << 0;
    }
    void theDueCheckCountsSevenDaysFromTheLastSubmission()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, sync);
        QFETCH(int, posts);
        ServiceKit kit([sync](QuillonKitConfig& config) {
            // weekly switches sync on, so the row's own value has to be set after it.
            weekly(config);
            config.syncSessions = sync;
        });
        kit.service.answer(submissionsPath, {answered(R"({"id":"w-1","status":"pending"})")});
        // A null row stands for a missing key, so nothing is written for it.
        if (!stored.isUndefined() && !stored.isNull())
            kit.kit.store(u"last_submission_at"_qs, stored);
        due(kit);
        QCOMPARE(kit.service.requestsTo(submissionsPath).size(), posts);
        // Rows that post are left out because delivery replaces the stored time. For the others it
        // must be unchanged, except that a synced kit with nothing stored now holds the current
        // time.
        if (posts == 0) {
            // Nothing stored: a synced kit starts the first week now.
            const QJsonValue started = sync ? QJsonValue(u"2026-03-02T09:00:00.000Z"_qs) : QJsonValue();
            // A missing key reads as null here, which lets the sync off row use the same
            // comparison.
            QCOMPARE(kit.kit.stored(u"last_submission_at"_qs).value_or(QJsonValue()),
                     stored.isNull() ? started : stored);
        }
    }

    // A new tester's first week starts at the first check: nothing goes then, and what was counted
    // before it is not part of the week that goes seven days later.
    void theFirstWeekStartsAtTheFirstCheck()
    {
        ServiceKit kit(weekly);
        kit.service.answer(submissionsPath, {answered(R"({"id":"w-1","status":"pending"})")});
        view(kit, {u"Home"_qs, u"Cart"_qs});
        due(kit);
        QVERIFY(kit.service.requestsTo(submissionsPath).isEmpty());
        QCOMPARE(kit.kit.stored(u"last_submission_at"_qs), std::optional(QJsonValue(u"2026-03-02T09:00:00.000Z"_qs)));
        // The two views from before the first check are dropped, not carried into the first week.
        QCOMPARE(screenViews(kit), 0);
        view(kit, {u"Settings"_qs});
        // Exactly seven days after the start that the first check stored, so the week is just due.
        kit.kit.advance(7 * 86400);
        due(kit);
        const auto posts = kit.service.requestsTo(submissionsPath);
        QCOMPARE(posts.size(), 1);
        const QJsonObject metrics = sentBody(posts.at(0)).value(u"metrics"_qs).toObject();
        QCOMPARE(metrics.value(u"totalScreenViews"_qs).toInteger(), 1);
        QCOMPARE(metrics.value(u"uniqueScreens"_qs).toInteger(), 1);
    }

    void oneBuilderAtATime()
    {
        ServiceKit kit(weekly);
        weekDue(kit);
        kit.service.answer(submissionsPath, {StubReply{200, R"({"id":"w-1","status":"pending"})", {}, 300}});
        kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
            // QCoro tasks start running when called, so the second check begins while the first is
            // still unfinished. Awaiting the first before making the second call would no longer
            // test the overlap.
            auto first = k->weekly().flushDuePeriodSubmission();
            auto second = k->weekly().flushDuePeriodSubmission();
            co_await first;
            co_await second;
        });
        QCOMPARE(kit.service.requestsTo(submissionsPath).size(), 1);
    }

    void theSubmissionListAsksWithAnEncodedStatus_data()
    {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("dashboard") << std::optional<QString>() << QByteArray("/v1/submissions?limit=10&offset=0");
        QTest::newRow("pending") << std::optional<QString>(u"pending"_qs)
                                 << QByteArray("/v1/submissions?limit=5&offset=10&status=pending");
        // The & and = have to be escaped as %26 and %3D. Left as they are, they would add a second
        // limit parameter to the query.
        QTest::newRow("ampersand") << std::optional<QString>(u"a&limit=999"_qs)
                                   << QByteArray("/v1/submissions?limit=5&offset=10&status=a%26limit%3D999");
    }
    void theSubmissionListAsksWithAnEncodedStatus()
    {
        QFETCH(std::optional<QString>, status);
        QFETCH(QByteArray, path);
        ServiceKit kit(weekly);
        // The times are plain letters, and the entry still decodes: they are kept as text and not
        // parsed as dates.
        const QByteArray full =
            R"({"id":"w","projectId":"p","testerId":"t","deviceId":"d","periodStart":"s","periodEnd":"e",
                                    "integrityHash":"h","status":"paid","createdAt":"c","updatedAt":"u","actualPayout":12.5})";
        kit.service.answer(submissionsPath, {answered("[" + full + "]")});
        const auto list = kit.kit.onKit([k = kit.kit.kit, status]() -> QCoro::Task<std::vector<WeeklySummaryResponse>> {
            // The row without a status asks for 10 from offset 0 and the others for 5 from offset
            // 10, matching the paths in the table.
            auto call = status ? k->weekly().getSubmissions(status, 5, 10)
                               : k->weekly().getSubmissions(std::nullopt, 10, 0);
            co_return co_await call;
        });
        QCOMPARE(kit.service.requestsTo(submissionsPath).at(0).path, path);
        QCOMPARE(list.size(), std::size_t(1));
        QCOMPARE(list.at(0).actualPayout, std::optional<double>(12.5));
        // The answer has no rejectionReason, and a missing optional field decodes to an empty
        // optional instead of failing.
        QCOMPARE(list.at(0).rejectionReason, std::nullopt);
    }

    void aListedSubmissionNeedsItsTimes()
    {
        // updatedAt is there and createdAt is not. Unlike the optional payout, a missing time must
        // fail the decoding.
        const QByteArray withoutCreated = R"({"id":"w","projectId":"p","testerId":"t","deviceId":"d","periodStart":"s",
                                              "periodEnd":"e","integrityHash":"h","status":"paid","updatedAt":"u"})";
        QVERIFY_THROWS_EXCEPTION(tavrin::json::DecodeError,
                                 WeeklySummaryResponse::fromJson(QJsonDocument::fromJson(withoutCreated).object()));
    }

    void aDirectSummaryIsPostedAsItIs()
    {
        ServiceKit kit(weekly);
        kit.service.answer(submissionsPath, {answered(R"({"id":"w-9","status":"pending"})")});
        const WeeklySummaryRequest summary{u"i"_qs, u"p"_qs, u"t"_qs, u"d"_qs,
                                           u"s"_qs, u"e"_qs, u"h"_qs, u"pending"_qs};
        const SubmissionResponse answer = kit.kit.onKit(
            [k = kit.kit.kit, summary]() -> QCoro::Task<SubmissionResponse> {
                auto call = k->weekly().submitSummary(summary);
                co_return co_await call;
            });
        QCOMPARE(answer.id, u"w-9"_qs);
        // Eight keys for the eight fields of the request: nothing such as metrics or appMetadata
        // is added on the way.
        QCOMPARE(sentBody(kit.service.requestsTo(submissionsPath).at(0)).keys().size(), 8);
        // The caller's digest goes out as given and is not computed again.
        QCOMPARE(sentBody(kit.service.requestsTo(submissionsPath).at(0)).value(u"integrityHash"_qs).toString(),
                 u"h"_qs);
        // A summary posted directly stays outside the weekly schedule, so it must not set the time
        // from which the next week is counted.
        QVERIFY(!kit.kit.stored(u"last_submission_at"_qs));
    }
};

TAVRIN_TEST(WeeklySubmissionTest)
#include "WeeklySubmissionTest.moc"
