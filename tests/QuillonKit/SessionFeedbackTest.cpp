/*
 * Sends session feedback through a running kit to the fake service and checks both ends: the
 * report body that arrives and the snapshot the kit keeps of the session. The helpers move each
 * piece of work onto the kit's thread and hand its result back to the test. Order matters, because
 * the figures in a report depend on the session, screen views, bugs and clock steps that came
 * before it.
 */
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

using Comment = std::optional<QString>;

// Looks at the newest report only, so the questionnaire must be the last thing filed before this
// is called. With no report it ends the test program, since last() on an empty list is not
// allowed.
QJsonObject lastReport(const ServiceKit& kit)
{
    const auto sent = kit.reports();
    if (sent.isEmpty())
        qFatal("no report reached the service");
    return sentBody(sent.last());
}

// Returns the id that submitSessionFeedback gives for the filed feedback. The feedback is copied
// into the work because that runs on another thread than the caller's.
QString sentFeedback(ServiceKit& kit, const QVNSessionFeedback& feedback)
{
    return kit.kit.onKit([k = kit.kit.kit, feedback]() -> QCoro::Task<QString> {
        auto filing = k->reports().submitSessionFeedback(feedback);
        co_return co_await filing;
    });
}

// The snapshot is taken on the kit's thread and returned by value, so two snapshots can be
// compared before and after a step.
SessionSnapshot snapshotOf(ServiceKit& kit)
{
    return kit.kit.onKit(
        [k = kit.kit.kit]() -> QCoro::Task<SessionSnapshot> { co_return k->reports().sessionSnapshot(); });
}

// Gives the session one ordinary report, which the tests then expect to find as a bugsReported of
// 1.
void queueOneBug(ServiceKit& kit)
{
    kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
        BugReportInput bug;
        bug.title = u"Crash on save"_qs;
        auto queueing = k->reports().submitBugReportDurable(bug, {});
        co_await queueing;
    });
}

} // namespace

class SessionFeedbackTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theQuestionnaireIsWrittenOutWithTheSessionsFigures_data()
    {
        QTest::addColumn<QStringList>("issues");
        QTest::addColumn<Comment>("liked");
        QTest::addColumn<Comment>("disliked");
        QTest::addColumn<Comment>("suggestions");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QJsonObject>("comments");
        // The four numbers follow the order of the ratings passed to QVNSessionFeedback below: 4,
        // 2, 5, 1.
        const QString ratings = u"Overall 4/5 · stability 2/5 · usability 5/5 · testing 1/5\n"_qs;
        // Must match the steps of the test body: 125 seconds are cut to 2 min, the views Inbox,
        // Settings, Inbox count as 2 screens, and the queued bug is the one report.
        const QString figures = u"Session: 2 min, 2 screens, 1 reports"_qs;
        QTest::newRow("nothing named") << QStringList() << Comment() << Comment() << Comment()
                                       << ratings + u"Issues: none\n"_qs + figures << QJsonObject();
        // Comments made only of whitespace count as not given: they add neither a line to the
        // description nor a key to the JSON.
        QTest::newRow("blank comments are absent")
            << QStringList{u"ui"_qs} << Comment(u"  \n"_qs) << Comment(u""_qs) << Comment(u"\t"_qs)
            << ratings + u"Issues: ui\n"_qs + figures << QJsonObject();
        QTest::newRow("every comment, trimmed") << QStringList{u"bugs"_qs, u"crashes"_qs} << Comment(u" fast "_qs)
                                                << Comment(u"menus\n"_qs) << Comment(u"dark mode"_qs)
                                                << ratings
                + u"Issues: bugs, crashes\nLiked: fast\nDid not like: menus\nSuggestions: dark mode\n"_qs + figures
                                                << QJsonObject{{u"positiveComments"_qs, u"fast"_qs},
                                                               {u"negativeComments"_qs, u"menus"_qs},
                                                               {u"suggestions"_qs, u"dark mode"_qs}};
    }
    void theQuestionnaireIsWrittenOutWithTheSessionsFigures()
    {
        QFETCH(QStringList, issues);
        QFETCH(Comment, liked);
        QFETCH(Comment, disliked);
        QFETCH(Comment, suggestions);
        QFETCH(QString, description);
        QFETCH(QJsonObject, comments);
        // Screen views are switched on through the configuration, before the kit starts.
        ServiceKit kit([](QuillonKitConfig& config) { config.captureScreenViews = true; });
        kit.startSession();
        kit.run([](QuillonKit& k) {
            k.reports().trackScreenView(u"Inbox"_qs);
            k.reports().trackScreenView(u"Settings"_qs);
            k.reports().trackScreenView(u"Inbox"_qs);
        });
        // The bug and the clock step come before the questionnaire is sent, so that its figures
        // include them. The bug goes in first so that the questionnaire is the last report.
        queueOneBug(kit);
        kit.kit.advance(125);

        sentFeedback(kit, QVNSessionFeedback{4, 2, 5, 1, issues, liked, disliked, suggestions});

        const QJsonObject body = lastReport(kit);
        QCOMPARE(body.value(u"title"_qs).toString(), u"Session feedback: 4/5"_qs);
        QCOMPARE(body.value(u"description"_qs).toString(), description);
        QCOMPARE(body.value(u"type"_qs).toString(), u"generalFeedback"_qs);
        QCOMPARE(body.value(u"severity"_qs).toString(), u"low"_qs);
        // The screen viewed last, although it was also the first one visited.
        QCOMPARE(body.value(u"currentScreen"_qs).toString(), u"Inbox"_qs);
        const QJsonObject app = body.value(u"appSnapshot"_qs).toObject();
        QCOMPARE(app.value(u"feedbackType"_qs).toString(), u"session_end"_qs);
        // The duration is sent here in full seconds, while the description shows whole minutes.
        // screensVisited is 2 although three views were tracked, as Inbox is counted once.
        QJsonObject expected{{u"overallRating"_qs, 4},
                             {u"stabilityRating"_qs, 2},
                             {u"usabilityRating"_qs, 5},
                             {u"testingExperienceRating"_qs, 1},
                             {u"issues"_qs, QJsonArray::fromStringList(issues)},
                             {u"durationSeconds"_qs, 125},
                             {u"screensVisited"_qs, 2},
                             {u"bugsReported"_qs, 1}};
        // Adds the comment keys that the row expects. As whole objects are compared, a blank
        // comment that was sent as an empty string would fail the test.
        for (auto it = comments.begin(); it != comments.end(); ++it)
            expected.insert(it.key(), it.value());
        QCOMPARE(app.value(u"sessionFeedback"_qs).toObject(), expected);
    }

    // The questionnaire has to leave both counters alone, so bugsReported stays at 1 and
    // feedbackCount at 0. Feedback sent with submitFeedback does count, and raises both by one, to
    // 2 and 1.
    void theQuestionnaireIsNoReportOfTheSessionAndRaisesNoFeedbackCount()
    {
        ServiceKit kit;
        kit.startSession();
        queueOneBug(kit);
        QCOMPARE(snapshotOf(kit).bugsReported, 1);
        const QString localId = sentFeedback(kit, QVNSessionFeedback{});
        QVERIFY(!localId.isEmpty());
        const SessionSnapshot after = snapshotOf(kit);
        QCOMPARE(after.bugsReported, 1);
        QCOMPARE(after.feedbackCount, 0);
        kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
            auto filing = k->reports().submitFeedback(u"Nice"_qs, u"Nice app overall"_qs);
            co_await filing;
        });
        QCOMPARE(snapshotOf(kit).bugsReported, 2);
        QCOMPARE(snapshotOf(kit).feedbackCount, 1);
    }

    void theSnapshotNamesTheSessionAndANewSessionCountsItsOwnReports()
    {
        ServiceKit kit([](QuillonKitConfig& config) { config.captureTapEvents = true; });
        // Builds a session answer with a start time chosen by the test, so that the snapshot's
        // startedAt can be traced to the service's answer for that session.
        const auto session = [](const QString& id, const QString& startedAt) {
            return answered(QJsonDocument(QJsonObject{{u"session"_qs,
                                                       QJsonObject{{u"id"_qs, id},
                                                                   {u"project_id"_qs, u"proj-1"_qs},
                                                                   {u"started_at"_qs, startedAt}}}})
                                .toJson());
        };
        kit.service.answer(
            "/v1/testers/sessions",
            {session(u"s-9"_qs, u"2026-03-02T09:00:00Z"_qs), session(u"s-10"_qs, u"2026-03-02T10:00:00Z"_qs)});
        // Before any session has started, the snapshot exists but has neither an id nor a start
        // time.
        SessionSnapshot before = snapshotOf(kit);
        QCOMPARE(before.sessionId, std::nullopt);
        QCOMPARE(before.startedAt, std::nullopt);
        // Tapped before the session starts, yet the first snapshot shows it.
        kit.run([](QuillonKit& k) { k.reports().trackTap(std::nullopt); });
        kit.startSession();
        queueOneBug(kit);
        kit.kit.advance(40);
        const SessionSnapshot first = snapshotOf(kit);
        QCOMPARE(first.sessionId, std::optional<QString>(u"s-9"_qs));
        QCOMPARE(first.startedAt, std::optional<QString>(u"2026-03-02T09:00:00Z"_qs));
        QCOMPARE(first.taps, 1);
        QCOMPARE(first.bugsReported, 1);
        QCOMPARE(first.foregroundSeconds, 40);
        kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
            auto end = k->session().endSession(EndSessionReason::completed, std::nullopt, std::nullopt, std::nullopt);
            co_await end;
        });
        kit.startSession();
        // The second session starts with no reports, but the tap is still counted: bugsReported
        // belongs to a session, while taps carry over into the next one.
        const SessionSnapshot second = snapshotOf(kit);
        QCOMPARE(second.sessionId, std::optional<QString>(u"s-10"_qs));
        QCOMPARE(second.startedAt, std::optional<QString>(u"2026-03-02T10:00:00Z"_qs));
        QCOMPARE(second.bugsReported, 0);
        QCOMPARE(second.taps, 1);
    }
};

TAVRIN_TEST(SessionFeedbackTest)
#include "SessionFeedbackTest.moc"
