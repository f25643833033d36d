/*
 * Builds small project records and steering rows in memory and checks what the resting rules make
 * of them. The helpers give folders and rows the same "/code/name" paths, and the candidate test
 * keys its sizes by those paths too, so records, proposals and sizes can be matched. One test
 * follows selection and order of the candidates, one the input handed to the offer scan, and the
 * last two the rest state, with a steering row and without one. Times are passed in as arguments,
 * so no expectation waits on the clock.
 */
#include "Tavrin/DevSpace/DiskCandidates.h"
#include "Tavrin/DevSpace/ProjectRest.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/FolderCache.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// No verdict leaves the whole decision unset, which is how a test reaches the fallback to a
// steering proposal. The ten idle days are shared by all callers, and theScanLearnsRestAgeAndSize
// expects exactly that age back as the last work.
FolderCache project(const QString& name, std::optional<PortfolioDecision::Verdict> verdict, bool frozen = false)
{
    FolderCache folder;
    folder.displayName = name;
    folder.path = "/code/" + name;
    WibbeltData data;
    if (frozen)
        data.frozen = true;
    if (verdict) {
        PortfolioDecision decision;
        decision.verdict = *verdict;
        data.decision = decision;
    }
    data.git.staleDays = 10;
    folder.data = data;
    return folder;
}

// The row's own decision stays unset, so only its proposal can make the project rest.
SteeringItem proposed(const QString& name, PortfolioDecision::Verdict verdict)
{
    SteeringItem row;
    row.path = "/code/" + name;
    row.proposal.verdict = verdict;
    return row;
}

// The data rows below fill this by position: decision, proposal, frozen, idle days. Reordering the
// fields would change what those rows mean. Empty idle days stand for an unknown age, not for
// zero.
struct RowFacts {
    std::optional<PortfolioDecision::Verdict> decision;
    PortfolioDecision::Verdict proposal = PortfolioDecision::Verdict::Weiter;
    bool frozen = false;
    std::optional<qint64> staleDays;
};

SteeringItem steeringRow(const RowFacts& facts)
{
    SteeringItem row;
    row.path = u"/code/p"_qs;
    row.proposal.verdict = facts.proposal;
    if (facts.decision) {
        PortfolioDecision decision;
        decision.verdict = *facts.decision;
        row.decision = decision;
    }
    row.frozen = facts.frozen;
    row.staleDays = facts.staleDays;
    return row;
}

} // namespace

// Lets QtTest carry the struct in a data column. The macro specialises a Qt template, so it has to
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(RowFacts)

// Which projects rest and which count as active (the decision, else the proposal, and for a
// resting project work in the last 14 days), which resting projects the disk watch measures, in
// which order, and what the offer scan is told of a project.
class DiskCandidatesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restingProjectsLargestFirst()
    {
        using V = PortfolioDecision::Verdict;
        const std::vector<FolderCache> projects{
            project("going", V::Weiter), project("parked", V::Park),         project("stopped", V::Stopp),
            project("merged", V::Merge), project("cold", V::Weiter, true),   project("tiny", V::Stopp),
            project("unsized", V::Park), project("undecided", std::nullopt), project("proposed", std::nullopt)};
        // "going" and "undecided" are larger than the 80 MB of "merged" and still must not appear,
        // as neither rests. "tiny" is stopped but drops out at 49'999'999 bytes, while "unsized"
        // has no entry here and stays.
        const QHash<QString, qint64> sizes{{"/code/going", 900'000'000},   {"/code/parked", 60'000'000},
                                           {"/code/stopped", 60'000'000},  {"/code/merged", 80'000'000},
                                           {"/code/cold", 70'000'000},     {"/code/tiny", 49'999'999},
                                           {"/code/proposed", 70'000'000}, {"/code/undecided", 90'000'000}};
        // Where the steering has a row, its proposal counts for a project without a decision.
        const std::vector<SteeringItem> rows{proposed("proposed", V::Stopp), proposed("undecided", V::Weiter)};
        // Name and verdict are joined in list order, so a single comparison covers selection,
        // order and wording. At 70 MB the stopped project comes before the frozen one.
        QStringList order;
        for (const DiskCandidates::Candidate& candidate : DiskCandidates::of(projects, rows, sizes))
            order << candidate.name + '=' + candidate.verdict;
        // Equal sizes: stop before park; a project the map did not measure counts 0 but is kept.
        QCOMPARE(order,
                 (QStringList{"merged=Merge", "proposed=Stop", "cold=Frozen", "stopped=Stop", "parked=Park",
                              "unsized=Park"}));
    }

    void theScanLearnsRestAgeAndSize()
    {
        // Read once and handed to each call, so the age can be compared exactly: ten idle days
        // must give this very time minus ten days.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const ProjectOffers::ProjectInput parked = DiskCandidates::projectInput(
            project("parked", PortfolioDecision::Verdict::Park), nullptr, {{"/code/parked", 5}}, now);
        QVERIFY(parked.dormant);
        // Five bytes are far below what the candidate list drops, yet the scan is still told the
        // size.
        QCOMPARE(parked.size, std::optional<qint64>(5));
        QCOMPARE(parked.lastWork, std::optional(now.addDays(-10)));
        const ProjectOffers::ProjectInput going = DiskCandidates::projectInput(
            project("going", PortfolioDecision::Verdict::Weiter), nullptr, {}, now);
        QVERIFY(!going.dormant);
        // An unmeasured project has no size here, whereas the candidate list sorts it as 0.
        QCOMPARE(going.size, std::nullopt);
        const SteeringItem stop = proposed("undecided", PortfolioDecision::Verdict::Stopp);
        QVERIFY(DiskCandidates::projectInput(project("undecided", std::nullopt), &stop, {}, now).dormant);
    }

    void activeByVerdictAndRecentWork_data()
    {
        using V = PortfolioDecision::Verdict;
        QTest::addColumn<RowFacts>("facts");
        QTest::addColumn<bool>("inSession");
        QTest::addColumn<int>("agentDaysAgo"); // -1: never
        QTest::addColumn<bool>("active");
        // An empty string means the project does not rest.
        QTest::addColumn<QString>("resting");

        // The decision outranks the proposal to stop, and 400 quiet days do not matter for a
        // project that goes on.
        QTest::newRow("continued, long quiet")
            << RowFacts{V::Weiter, V::Stopp, false, 400} << false << -1 << true << QString();
        QTest::newRow("no decision, proposed continue")
            << RowFacts{std::nullopt, V::Weiter, false, 400} << false << -1 << true << QString();
        QTest::newRow("stopped, 778 days quiet")
            << RowFacts{V::Stopp, V::Weiter, false, 778} << false << -1 << false << u"Stop"_qs;
        QTest::newRow("proposed stop, 243 days quiet")
            << RowFacts{std::nullopt, V::Stopp, false, 243} << false << -1 << false << u"Stop"_qs;
        // This row and the next pin the edge: day 14 still counts as recent work, day 15 does not.
        QTest::newRow("parked, commit 14 days ago")
            << RowFacts{V::Park, V::Weiter, false, 14} << false << -1 << true << u"Park"_qs;
        QTest::newRow("parked, commit 15 days ago")
            << RowFacts{V::Park, V::Weiter, false, 15} << false << -1 << false << u"Park"_qs;
        // With the last commit 120 days back, only the agent's visit can make this project active.
        QTest::newRow("merged, agent 14 days ago")
            << RowFacts{V::Merge, V::Weiter, false, 120} << false << 14 << true << u"Merge"_qs;
        QTest::newRow("merged, agent 15 days ago")
            << RowFacts{V::Merge, V::Weiter, false, 120} << false << 15 << false << u"Merge"_qs;
        QTest::newRow("frozen though continued")
            << RowFacts{V::Weiter, V::Weiter, true, 120} << false << -1 << false << u"Frozen"_qs;
        // Active and resting are separate answers: a running session makes the project active, but
        // its verdict remains Stop.
        QTest::newRow("stopped, session running now")
            << RowFacts{V::Stopp, V::Weiter, false, 900} << true << -1 << true << u"Stop"_qs;
        QTest::newRow("parked, idle days unknown")
            << RowFacts{V::Park, V::Weiter, false, std::nullopt} << false << -1 << false << u"Park"_qs;
    }
    void activeByVerdictAndRecentWork()
    {
        QFETCH(RowFacts, facts);
        QFETCH(bool, inSession);
        QFETCH(int, agentDaysAgo);
        QFETCH(bool, active);
        QFETCH(QString, resting);
        const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
        const SteeringItem row = steeringRow(facts);
        const ProjectRest rest = ProjectRest::of(FolderCache{}, &row);
        // The extra minute puts the visit just past the full day: 14 gives 1,209,660 seconds,
        // which must still count as 14 days.
        const std::optional<QDateTime> agent = agentDaysAgo < 0
            ? std::nullopt
            : std::optional(now.addSecs(-agentDaysAgo * 86400 - 60));
        QCOMPARE(rest.active(inSession, agent, now), active);
        QCOMPARE(rest.restingVerdict().value_or(QString()), resting);
        QCOMPARE(rest.rests(), !resting.isEmpty());
    }

    // Without a steering row the record speaks: its decision and idle days, else continued.
    void withoutARowTheRecordSpeaks()
    {
        using V = PortfolioDecision::Verdict;
        FolderCache folder;
        QCOMPARE(ProjectRest::of(folder, nullptr), ProjectRest{});
        WibbeltData data;
        PortfolioDecision decision;
        decision.verdict = V::Park;
        data.decision = decision;
        data.git.staleDays = 30;
        folder.data = data;
        // Frozen flag, verdict and idle days, in that order, each taken from the record.
        QCOMPARE(ProjectRest::of(folder, nullptr), (ProjectRest{false, V::Park, 30}));
        data.frozen = true;
        // The folder holds its own copy, so the changed flag has to be assigned again before it
        // counts.
        folder.data = data;
        QCOMPARE(ProjectRest::of(folder, nullptr).restingVerdict(), std::optional(u"Frozen"_qs));
    }
};

TAVRIN_TEST(DiskCandidatesTest)

#include "DiskCandidatesTest.moc"
