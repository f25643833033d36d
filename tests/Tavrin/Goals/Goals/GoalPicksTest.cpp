#include "Tavrin/Goals/GoalPicks.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

Q_DECLARE_METATYPE(std::vector<tavrin::SteeringItem>)

namespace {

using Verdict = PortfolioDecision::Verdict;

SteeringItem pickRow(const char* name, std::optional<Verdict> decided, std::optional<qint64> stale = std::nullopt)
{
    SteeringItem row;
    row.id = QUuid::createUuid();
    row.name = QString::fromLatin1(name);
    row.path = QStringLiteral("/w/") + row.name;
    if (decided) {
        PortfolioDecision decision;
        decision.verdict = *decided;
        decision.decidedAt = QStringLiteral("2026-01-01T00:00:00Z");
        row.decision = decision;
    }
    row.staleDays = stale;
    return row;
}

SteeringItem proposedStop(const char* name, qint64 stale, SteeringEngine::Confidence confidence)
{
    SteeringItem row = pickRow(name, std::nullopt, stale);
    row.proposal.verdict = Verdict::Stopp;
    row.proposal.confidence = confidence;
    row.proposal.rule = QStringLiteral("stale");
    return row;
}

Goal pickGoal(const char* text, int dueDay, QStringList projects)
{
    Goal goal;
    goal.text = QString::fromLatin1(text);
    goal.due = QDateTime(QDate(2026, 6, dueDay), QTime(0, 0), Qt::UTC);
    goal.projects = std::move(projects);
    return goal;
}

QString finishText(const std::vector<Goal>& goals, const std::vector<SteeringItem>& rows)
{
    const auto pick = Goals::finishPick(goals, rows);
    return pick ? pick->first.name + QLatin1Char('/') + pick->second.text : QStringLiteral("none");
}

const QDateTime pickNow = QDateTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);

} // namespace

class GoalPicksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void finishPick()
    {
        SteeringItem frozen = pickRow("frozen", Verdict::Weiter);
        frozen.frozen = true;
        const std::vector<SteeringItem> rows{pickRow("b", Verdict::Weiter),
                                             pickRow("a", Verdict::Weiter),
                                             pickRow("parked", Verdict::Park),
                                             pickRow("stopped", Verdict::Stopp),
                                             frozen,
                                             pickRow("open", std::nullopt)};
        // The goal's own order of projects decides, not the rows'.
        QCOMPARE(finishText({pickGoal("g", 10, {QStringLiteral("/w/a"), QStringLiteral("/w/b")})}, rows),
                 QStringLiteral("a/g"));
        // The earlier due date wins whatever the list order.
        QCOMPARE(
            finishText({pickGoal("late", 20, {QStringLiteral("/w/b")}), pickGoal("soon", 5, {QStringLiteral("/w/a")})},
                       rows),
            QStringLiteral("a/soon"));
        // Only continued, unfrozen projects count.
        for (const char* path : {"/w/frozen", "/w/parked", "/w/stopped", "/w/open", "/w/unknown"})
            QCOMPARE(finishText({pickGoal("g", 10, {QString::fromLatin1(path)})}, rows), QStringLiteral("none"));
        // A reached goal never points.
        Goal reached = pickGoal("done", 3, {QStringLiteral("/w/a")});
        reached.reachedAt = pickNow;
        QCOMPARE(finishText({reached}, rows), QStringLiteral("none"));
        QCOMPARE(finishText({reached, pickGoal("next", 25, {QStringLiteral("/w/b")})}, rows), QStringLiteral("b/next"));
    }

    void goPick_data()
    {
        using C = SteeringEngine::Confidence;
        QTest::addColumn<std::vector<SteeringItem>>("rows");
        QTest::addColumn<QString>("picked");
        SteeringItem fork = proposedStop("fork", 900, C::Klar);
        fork.isFork = true;
        SteeringItem foreign = proposedStop("foreign", 800, C::Klar);
        foreign.origin = RepoOrigin::Foreign;
        QTest::newRow("stalest ready to archive, over a staler proposal")
            << std::vector<SteeringItem>{pickRow("s1", Verdict::Stopp, 10), pickRow("m", Verdict::Merge, 40),
                                         pickRow("nostale", Verdict::Stopp), proposedStop("p", 500, C::Klar)}
            << QStringLiteral("m");
        QTest::newRow("tie keeps the rows' order")
            << std::vector<SteeringItem>{pickRow("first", Verdict::Stopp, 7), pickRow("second", Verdict::Stopp, 7)}
            << QStringLiteral("first");
        QTest::newRow("clear stop proposal on an own repository")
            << std::vector<SteeringItem>{fork, foreign, proposedStop("likely", 700, C::Wahrscheinlich),
                                         proposedStop("own", 30, C::Klar), proposedStop("open", 999, C::Offen)}
            << QStringLiteral("own");
        SteeringItem gemmed = proposedStop("gemmed", 30, C::Klar);
        gemmed.gemScore = 5;
        QTest::newRow("a tie among stop proposals goes to the higher gem score")
            << std::vector<SteeringItem>{proposedStop("plain", 30, C::Klar), gemmed} << QStringLiteral("gemmed");
        QTest::newRow("nothing to let go")
            << std::vector<SteeringItem>{fork, foreign, pickRow("go", Verdict::Weiter, 300)} << QString();
    }

    void goPick()
    {
        QFETCH(std::vector<SteeringItem>, rows);
        QFETCH(QString, picked);
        const auto pick = Goals::goPick(rows, pickNow);
        QCOMPARE(pick ? pick->name : QString(), picked);
        // The figures kept beside the rows pick the same, also after each row in turn lost its
        // decision and then its proposal.
        SteeringTallies kept(rows, pickNow);
        QVERIFY(kept.holdFor(rows, pickNow));
        const auto keptPick = Goals::goPick(rows, pickNow, &kept);
        QCOMPARE(keptPick ? keptPick->name : QString(), picked);
        for (size_t at = 0; at < rows.size(); ++at)
            for (int step = 0; step < 2; ++step) {
                SteeringItem after = rows[at];
                step == 0 ? after.decision.reset() : void(after.proposal.verdict = Verdict::Weiter);
                kept.replace(at, rows[at], after);
                rows[at] = std::move(after);
                const auto again = Goals::goPick(rows, pickNow);
                const auto keptAgain = Goals::goPick(rows, pickNow, &kept);
                QCOMPARE(keptAgain ? keptAgain->name : QString(), again ? again->name : QString());
            }
    }
};

TAVRIN_TEST(GoalPicksTest)
#include "GoalPicksTest.moc"
