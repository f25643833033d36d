/*
 * Runs the gem notices and comeback nudges of GemNotices against a store, with a fake notification
 * centre and a clock held in a plain variable. The typical path is: build a Notices, edit the
 * config or the candidates, await the posting call, then compare what the centre received with
 * what the config now says. The config is both input and result, since the day's count, the last
 * nudge and the snoozes steer the next call and are written by it. Choosing a project and wording
 * a nudge are static functions and are tested without a store.
 */
#include "tests/support/store/ComebackProjects.h"
#include "tests/support/store/FakeNotificationCenter.h"
#include "tests/support/store/FixedSteering.h"
#include "tests/support/store/NudgeCandidate.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/MenuBar/GemNotices.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/ScanStore.h"
#include "common/Dates.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// QtTest carries table columns as QVariant, so the vector type must be declared before addColumn
// and QFETCH can use it. The macro has to stand at global scope, and the using directive above
// lets it name PriorityProject unqualified.
Q_DECLARE_METATYPE(std::vector<PriorityProject>)
using test::FakeNotificationCenter;
using test::steeringRow;
using test::StoreFixture;
using test::strongProject;

namespace {

// A weekday at noon, local time.
QDateTime noon()
{
    // Noon lies inside the hours in which a nudge may go out, so tests that leave the clock alone
    // are not held back by the time of day.
    return QDateTime(QDate(2026, 3, 10), QTime(12, 0));
}

// The notices of one store, posting into a fake service at a time the test sets.
struct Notices {
    StoreFixture fixture;
    FakeNotificationCenter center;
    QDateTime now = noon();

    Notices()
    {
        // The clock lambda reads the member through this at the time of the call, so a test may
        // change now after construction. For the same reason the object must not be copied or
        // moved once built.
        fixture.store().attach<GemNotices>().install(center, [this] { return now; });
    }
    WibbeltStore& store() { return fixture.store(); }
    GemNotices& notices() { return store().slice<GemNotices>(); }
    const WibbeltConfig& config() { return store().state().config; }
    void configure(const std::function<void(WibbeltConfig&)>& edit) { store().changeConfig(edit); }
};

// Deliberately out of score order, so a test that expects 97, 90, 85 proves that the best go
// first. The two entries at 80 tie, but no row posts more than three, so their order stays
// untested.
std::vector<GemEntry> fiveGems()
{
    return {{QStringLiteral("low"), 80, std::nullopt, QStringLiteral("/p/low")},
            {QStringLiteral("best"), 97, std::nullopt, QStringLiteral("/p/best")},
            {QStringLiteral("mid"), 85, QStringLiteral("Worth a look"), QStringLiteral("/p/mid")},
            {QStringLiteral("second"), 90, std::nullopt, QStringLiteral("/p/second")},
            {QStringLiteral("also-low"), 80, std::nullopt, QStringLiteral("/p/also-low")}};
}

} // namespace

class GemNoticesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gemNoticesAreRationedPerDay_data()
    {
        QTest::addColumn<qint64>("perDay");
        QTest::addColumn<int>("postedDaysAgo"); // -1: never
        QTest::addColumn<qint64>("postedCount");
        QTest::addColumn<int>("refused");
        QTest::addColumn<QStringList>("expectedNames");
        QTest::addColumn<qint64>("expectedCount");

        // Three allowed less two posted leaves room for one: only the gem at 97 goes out and the
        // count rises from 2 to 3.
        QTest::newRow("two of three posted today")
            << qint64(3) << 0 << qint64(2) << 0 << QStringList{QStringLiteral("best")} << qint64(3);
        // A full count of 3 from the day before no longer binds: three go out and the count ends
        // at 3, not 6.
        QTest::newRow("yesterday's count starts over")
            << qint64(3) << 1 << qint64(3) << 0
            << QStringList{QStringLiteral("best"), QStringLiteral("second"), QStringLiteral("mid")} << qint64(3);
        // Two allowed and two posted leaves nothing, so the count stays at 2.
        QTest::newRow("none left today") << qint64(2) << 0 << qint64(2) << 0 << QStringList{} << qint64(2);
        // The limit of 2 selects the gems at 97 and 90. The first is refused and the second
        // posted, giving a count of 1; the refused place is not filled with the gem at 85.
        QTest::newRow("a refused notice is not counted")
            << qint64(2) << -1 << qint64(0) << 1 << QStringList{QStringLiteral("second")} << qint64(1);
    }
    void gemNoticesAreRationedPerDay()
    {
        QFETCH(qint64, perDay);
        QFETCH(int, postedDaysAgo);
        QFETCH(qint64, postedCount);
        QFETCH(int, refused);
        QFETCH(QStringList, expectedNames);
        QFETCH(qint64, expectedCount);

        Notices notices;
        notices.configure([&](WibbeltConfig& config) {
            config.maxNotificationsPerDay = perDay;
            // With -1 the date stays unset. Otherwise it lies an hour before the same time of day:
            // 0 gives 11:00 today, 1 gives 11:00 yesterday.
            if (postedDaysAgo >= 0)
                config.gemNotifiedOn = notices.now.addDays(-postedDaysAgo).addSecs(-3600);
            config.gemNotifiedCount = postedCount;
        });
        notices.center.refuseNext(refused);
        notices.fixture.await(notices.notices().notifyGems(fiveGems()));

        QStringList posted;
        // The first line of a notice's body is the project's name, which is enough to check both
        // choice and order.
        for (const LocalNotification& notification : notices.center.posted())
            posted << notification.body.section(QLatin1Char('\n'), 0, 0);
        QCOMPARE(posted, expectedNames);
        QCOMPARE(notices.config().gemNotifiedCount, expectedCount);
        // A successful post must also reach the saved config and move the date to the clock's
        // time. The row without posts has no new date to expect.
        if (!posted.isEmpty()) {
            QCOMPARE(WibbeltConfig::load().gemNotifiedCount, expectedCount); // saved
            QCOMPARE(notices.config().gemNotifiedOn, std::optional<QDateTime>(notices.now));
        }
    }

    void aBatchWhollyRefusedLeavesTheDatesAlone()
    {
        Notices notices;
        // Five refusals cover the whole batch, so no post can succeed whatever the default daily
        // limit is.
        notices.center.refuseNext(5);
        notices.fixture.await(notices.notices().notifyGems(fiveGems()));
        QVERIFY(notices.center.posted().empty());
        QCOMPARE(notices.config().gemNotifiedOn, std::nullopt);
        QCOMPARE(notices.config().gemNotifiedCount, qint64(0));
    }

    void aGemNoticeReadsAsTheDesktopShowsIt()
    {
        Notices notices;
        // The gem brings no text of its own, and the second line of the body is then made from its
        // score.
        const GemEntry gem{QStringLiteral("gem"), 88, std::nullopt, QStringLiteral("/p/gem")};
        notices.fixture.await(notices.notices().notifyGems({gem}));
        QCOMPARE(notices.center.posted().size(), size_t(1));
        const LocalNotification& notice = notices.center.posted().front();
        QCOMPARE(notice.title, QStringLiteral("🔮 Tavrin found a gem"));
        QCOMPARE(notice.body, QStringLiteral("gem\nGem score: 88/100 — time to take another look."));
        QCOMPARE(notice.actions.front().key, GemNotices::openProjectKey);
        // A click on it or its button opens the project; it does not push itself forward.
        QCOMPARE(notice.clickData, (QVariantMap{{"projectPath", "/p/gem"}}));
        QCOMPARE(notice.urgency, LocalNotification::Urgency::low);
    }

    void aNudgeReadsAsTheDesktopShowsIt_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("effort");
        QTest::addColumn<QString>("body");
        QTest::newRow("all three") << "Idle for months"
                                   << "Fix the parser"
                                   << "1 h"
                                   << "alpha\nIdle for months\nNext step: Fix the parser (1 h)";
        // The effort is shown only in brackets after a step, so without a step it is dropped
        // together with the whole "Next step" line.
        QTest::newRow("an effort without a step says nothing") << "Idle for months"
                                                               << ""
                                                               << "1 h"
                                                               << "alpha\nIdle for months";
        // An empty reason is replaced by a stock question, so the body still has a second line.
        QTest::newRow("no reason") << ""
                                   << ""
                                   << ""
                                   << "alpha\nMaybe take another look today?";
    }
    void aNudgeReadsAsTheDesktopShowsIt()
    {
        QFETCH(QString, reason);
        QFETCH(QString, step);
        QFETCH(QString, effort);
        QFETCH(QString, body);
        const LocalNotification notice = GemNotices::nudgeNotice(test::nudgeCandidate("alpha"), reason, step, effort);
        QCOMPARE(notice.title, QStringLiteral("Tavrin has an idea 💡"));
        QCOMPARE(notice.body, body);
        QStringList keys;
        for (const LocalNotification::Action& action : notice.actions)
            keys << action.key;
        // Keys are compared as literals and in order, so renaming or rearranging the actions fails
        // here.
        QCOMPARE(keys, QStringList({"NUDGE_OPEN", "NUDGE_START", "NUDGE_SKIP"}));
        QCOMPARE(notice.clickData, (QVariantMap{{"nudgePath", "/p/alpha"}}));
        QCOMPARE(notice.urgency, LocalNotification::Urgency::normal);
    }

    void theNudgeWaitsForItsHoursAndSpacing_data()
    {
        QTest::addColumn<int>("hoursSinceLast"); // -1: never nudged
        QTest::addColumn<QTime>("localTime");
        QTest::addColumn<bool>("nudged");

        // The rows sit on the edges of both rules: 20 hours since the last nudge is enough and 19
        // is not; 08:00 is the first minute allowed, and 19:00 is already too late.
        QTest::newRow("19 h after the last") << 19 << QTime(12, 0) << false;
        QTest::newRow("20 h after, 18:59") << 20 << QTime(18, 59) << true;
        QTest::newRow("20 h after, 19:00") << 20 << QTime(19, 0) << false;
        QTest::newRow("never, 07:59") << -1 << QTime(7, 59) << false;
        QTest::newRow("never, 08:00") << -1 << QTime(8, 0) << true;
    }
    void theNudgeWaitsForItsHoursAndSpacing()
    {
        QFETCH(int, hoursSinceLast);
        QFETCH(QTime, localTime);
        QFETCH(bool, nudged);

        Notices notices;
        notices.now = QDateTime(QDate(2026, 3, 10), localTime);
        // The last nudge is counted back from the row's own time: 20 hours before 18:59 is 22:59
        // on the previous day.
        const std::optional<QDateTime> last = hoursSinceLast < 0
            ? std::nullopt
            : std::optional(notices.now.addSecs(-3600 * hoursSinceLast));
        notices.configure([&](WibbeltConfig& config) { config.lastNudgeDate = last; });
        // One eligible candidate is on offer in every row, so only the time can decide whether a
        // nudge is posted.
        notices.notices().setComebackCandidates(
            [] { return std::vector{test::nudgeCandidate(QStringLiteral("alpha"))}; });
        notices.fixture.await(notices.notices().maybeNudge());

        QCOMPARE(notices.center.posted().size(), size_t(nudged ? 1 : 0));
        // A nudge held back must leave the old date as it was; moving it would push the next one
        // further away.
        QCOMPARE(notices.config().lastNudgeDate, nudged ? std::optional(notices.now) : last);
        if (nudged) {
            QCOMPARE(notices.config().lastNudgedPath, std::optional(QStringLiteral("/p/alpha")));
            QCOMPARE(notices.center.posted().front().actions.size(), 3);
        }
    }

    // Without a source of its own the nudge offers the store's comeback candidates: the best
    // ranked project on Continue, not a better one proposed to stop.
    void theNudgeOffersTheStoresComebackCandidate()
    {
        Notices notices;
        // The project to be stopped has the higher score, 95 against 85, so a choice by score
        // alone would fail the test.
        const FolderCache stopping = strongProject(u"atlas"_qs, 95);
        const FolderCache continuing = strongProject(u"borealis"_qs, 85);
        notices.store().setCachedFolders({stopping, continuing});
        const test::FixedSteering steering({steeringRow(stopping, PortfolioDecision::Verdict::Stopp),
                                            steeringRow(continuing, PortfolioDecision::Verdict::Weiter)},
                                           notices.now);
        ProjectReadModel::forOwners(notices.store()).provide<SteeringReading>(&steering);
        // The read model is given the address of a local object. The guard is declared last and so
        // runs first on leaving, also after a failed check, and withdraws the pointer while both
        // the steering and the store still exist.
        const auto detach = qScopeGuard(
            [&notices] { ProjectReadModel::forOwners(notices.store()).provide<SteeringReading>(nullptr); });
        notices.fixture.await(notices.notices().maybeNudge());
        QCOMPARE(notices.center.posted().size(), size_t(1));
        QCOMPARE(notices.config().lastNudgedPath, std::optional(u"/work/borealis"_qs));
    }

    void aRefusedNudgeIsTriedAgainLater()
    {
        Notices notices;
        notices.notices().setComebackCandidates(
            [] { return std::vector{test::nudgeCandidate(QStringLiteral("alpha"))}; });
        notices.center.refuseNext(1);
        notices.fixture.await(notices.notices().maybeNudge());
        // With the date still unset the 20-hour spacing does not apply, so the second call
        // succeeds although the clock has not moved.
        QCOMPARE(notices.config().lastNudgeDate, std::nullopt);
        notices.fixture.await(notices.notices().maybeNudge());
        QCOMPARE(notices.center.posted().size(), size_t(1));
    }

    void theNudgePicksAnEligibleProject_data()
    {
        QTest::addColumn<std::vector<PriorityProject>>("candidates");
        QTest::addColumn<QString>("lastNudged");
        QTest::addColumn<QString>("expected"); // empty: none

        // This candidate and the next carry no snooze themselves. The test body enters their paths
        // in the config, so the names here must match the paths there.
        PriorityProject snoozed = test::nudgeCandidate(QStringLiteral("snoozed"));
        PriorityProject snoozePassed = test::nudgeCandidate(QStringLiteral("passed"));
        PriorityProject retired = test::nudgeCandidate(QStringLiteral("retired"));
        retired.retired = true;
        PriorityProject frozen = test::nudgeCandidate(QStringLiteral("frozen"));
        frozen.frozen = true;
        PriorityProject ineligible = test::nudgeCandidate(QStringLiteral("ineligible"));
        ineligible.comebackEligible = false;
        const PriorityProject a = test::nudgeCandidate(QStringLiteral("a"));
        const PriorityProject b = test::nudgeCandidate(QStringLiteral("b"));

        // The project nudged last is skipped only while another is eligible; the next row shows it
        // chosen again when it stands alone.
        QTest::newRow("the last one is passed over")
            << std::vector{a, b} << QStringLiteral("/p/a") << QStringLiteral("/p/b");
        QTest::newRow("the only one is proposed again")
            << std::vector{a} << QStringLiteral("/p/a") << QStringLiteral("/p/a");
        QTest::newRow("snoozed until tomorrow") << std::vector{snoozed, b} << QString() << QStringLiteral("/p/b");
        QTest::newRow("snooze over") << std::vector{snoozePassed, b} << QString() << QStringLiteral("/p/passed");
        // All three exclusions share one row, so picking any of them fails; no eligible project
        // gives an empty optional, compared as an empty string.
        QTest::newRow("retired, frozen, ineligible")
            << std::vector{retired, frozen, ineligible} << QString() << QString();
    }
    void theNudgePicksAnEligibleProject()
    {
        QFETCH(std::vector<PriorityProject>, candidates);
        QFETCH(QString, lastNudged);
        QFETCH(QString, expected);

        WibbeltConfig config;
        // One snooze ends a day after the time passed to pickNudge, the other a second before it,
        // so only the first still blocks.
        config.nudgeSnoozedPaths.insert(QStringLiteral("/p/snoozed"), noon().addDays(1));
        config.nudgeSnoozedPaths.insert(QStringLiteral("/p/passed"), noon().addSecs(-1));
        if (!lastNudged.isEmpty())
            config.lastNudgedPath = lastNudged;
        const std::optional<PriorityProject> pick = GemNotices::pickNudge(candidates, config, noon());
        QCOMPARE(pick ? pick->path : QString(), expected);
    }

    void anOldIdeaIsJudgedBeforeItIsProposed_data()
    {
        QTest::addColumn<int>("checkedDaysAgo");
        QTest::addColumn<QString>("answer"); // empty: no AI call expected
        QTest::addColumn<bool>("nudged");
        QTest::addColumn<QString>("reasonLine");

        // A verdict of 10 days is recent enough to be used without asking the AI, while the 40
        // days of the other rows lead to one call.
        QTest::newRow("verdict 10 days old") << 10 << QString() << true << QStringLiteral("Untouched for a while");
        // The status is matched without regard to case or surrounding spaces, and an obsolete
        // verdict stops the nudge.
        QTest::newRow("obsolete, in capitals")
            << 40 << QStringLiteral("{\"status\": \"  OBSOLETE \", \"reason\": \"Solved upstream\"}") << false
            << QString();
        // The JSON is found although text precedes it. A status that is not recognised does not
        // stop the nudge, but the reason line gains an hourglass.
        QTest::newRow("unknown word, no reason")
            << 40 << QStringLiteral("Here: {\"status\": \"meh\"}") << true << QStringLiteral("⏳ Untouched for a while");
    }
    void anOldIdeaIsJudgedBeforeItIsProposed()
    {
        QFETCH(int, checkedDaysAgo);
        QFETCH(QString, answer);
        QFETCH(bool, nudged);
        QFETCH(QString, reasonLine);

        Notices notices;
        const QString folder = notices.fixture.repositories(QStringLiteral("dev"), {QStringLiteral("oldidea")});
        const QString path = QDir(folder).filePath(QStringLiteral("oldidea"));
        WibbeltData record;
        record.scoring.overallGemScore = 70;
        record.lastScanned = dates::toIso8601(notices.now.addDays(-100));
        // Only the age of this verdict varies between the rows; the last scan stays at 100 days.
        record.relevance = RelevanceVerdict{RelevanceVerdict::Status::Current, QStringLiteral("fine"),
                                            RelevanceVerdict::Source::Llm,
                                            dates::toIso8601(notices.now.addDays(-checkedDaysAgo))};
        notices.store().scanner()->writeWibbeltFile(record, ProjectScanner::recordPath(path));
        notices.fixture.watch(folder);
        auto ai = std::make_shared<test::FakeAIProvider>();
        if (!answer.isEmpty())
            ai->answerText(test::FakeAIProvider::Operation::Complete, answer);
        notices.store().setAIProvider(ai);
        PriorityProject pick = test::nudgeCandidate(QStringLiteral("oldidea"));
        // The candidate must point at the repository created above, because its record is stored
        // under that path and the helper's default path has none.
        pick.path = path;
        notices.notices().setComebackCandidates([pick] { return std::vector{pick}; });

        // Capturing starts right before the nudge, so messages from the setup do not count.
        const test::CapturedMessages messages;
        notices.fixture.await(notices.notices().maybeNudge());
        // The agent's reason reaches the log at debug level only.
        QVERIFY(!messages.atInfoOrAbove(QStringLiteral("Solved upstream")));
        QCOMPARE(messages.atDebug(QStringLiteral("Solved upstream")),
                 answer.contains(QStringLiteral("Solved upstream")));
        QCOMPARE(ai->calls().size(), size_t(answer.isEmpty() ? 0 : 1));
        QCOMPARE(notices.center.posted().size(), size_t(nudged ? 1 : 0));
        if (nudged) {
            QCOMPARE(notices.center.posted().front().body.section(QLatin1Char('\n'), 1, 1), reasonLine);
        } else {
            // Calling a project off is reported in the status line and leaves the nudge date
            // unset, so it does not count as a nudge given.
            QCOMPARE(notices.store().state().statusLine(),
                     QStringLiteral("⏳ oldidea looks obsolete — no morning nudge today"));
            QCOMPARE(notices.config().lastNudgeDate, std::nullopt);
        }
        // The new verdict is read back from disk. Its check time moves to now even when the
        // project was judged obsolete, and an answer without a reason is stored with a stock one.
        if (!answer.isEmpty()) {
            const std::optional<WibbeltData> stored = StoreFixture::record(path);
            QVERIFY(stored && stored->relevance);
            QCOMPARE(stored->relevance->checkedAt, dates::toIso8601(notices.now));
            if (nudged)
                QCOMPARE(stored->relevance->reason, QStringLiteral("Morning nudge check"));
        }
    }

    void snoozingANudgeCountsAgainstTheProject()
    {
        Notices notices;
        notices.notices().snoozeNudge(QStringLiteral("/p/alpha"));
        // Reading the saved config rather than the one in memory proves that the snooze was
        // written out.
        const WibbeltConfig saved = WibbeltConfig::load();
        QCOMPARE(saved.nudgeEngagement.value(QStringLiteral("/p/alpha")), qint64(-1));
        // 1209600 seconds are 14 days of 86400, the two weeks named in the status line. The
        // engagement starts from nothing and drops to -1.
        QCOMPARE(saved.nudgeSnoozedPaths.value(QStringLiteral("/p/alpha")), notices.now.addSecs(1209600));
        QCOMPARE(notices.store().state().statusLine(), QStringLiteral("👍 OK — not again for at least 2 weeks."));
    }
};

TAVRIN_TEST(GemNoticesTest)
#include "GemNoticesTest.moc"
