#include "Tavrin/Steering/VerdictCounts.h"
#include "Tavrin/SteeringDigests/VerdictRows.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;

namespace {

constexpr std::array<MainList, 4> verdictLists{MainList::Weiter, MainList::Park, MainList::Stopp,
                                               MainList::Unentschieden};

// One step of a sequence: the row at `row` of oneOfEach() gets a new state.
enum class Step { Continue, Park, ParkReviewedSoon, Stop, Merge, Undo, Freeze, Thaw };

SteeringItem stepped(SteeringItem item, Step step)
{
    const auto decided = [&item](PortfolioDecision decision) {
        item.decision = std::move(decision);
        return item;
    };
    switch (step) {
    case Step::Continue:
        return decided(decision(Verdict::Weiter));
    case Step::Park:
        return decided(decision(Verdict::Park));
    case Step::ParkReviewedSoon: // due a week after the counts' moment
        return decided(
            decision(Verdict::Park, PortfolioDecision::Source::User, QStringLiteral("2025-03-08T00:00:00Z")));
    case Step::Stop:
        return decided(decision(Verdict::Stopp));
    case Step::Merge:
        return decided(decision(Verdict::Merge));
    case Step::Undo:
        item.decision.reset();
        return item;
    case Step::Freeze:
        item.frozen = true;
        return item;
    case Step::Thaw:
        item.frozen = false;
        return item;
    }
    return item;
}

using Steps = QList<std::pair<int, Step>>;

} // namespace

Q_DECLARE_METATYPE(Steps)

class VerdictCountsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // After any sequence of replaced rows the counts are those of a count over every row, at the
    // counts' moment and up to the first review falling due.
    void replacedRowsKeepTheCountsOfAFullCount_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::newRow("nothing replaced") << Steps{};
        QTest::newRow("the undecided row continued") << Steps{{5, Step::Continue}};
        QTest::newRow("decided twice, then undone")
            << Steps{{5, Step::Park}, {5, Step::Stop}, {0, Step::Undo}, {5, Step::Undo}};
        QTest::newRow("the due park decided again") << Steps{{4, Step::Continue}, {4, Step::Park}};
        QTest::newRow("frozen rows leave Continuing and Parked")
            << Steps{{0, Step::Freeze}, {1, Step::Freeze}, {3, Step::Freeze}, {1, Step::Thaw}};
        QTest::newRow("a merge counts as stopped") << Steps{{5, Step::Merge}, {2, Step::Merge}, {3, Step::Continue}};
        QTest::newRow("a review falling due later") << Steps{{5, Step::ParkReviewedSoon}, {1, Step::ParkReviewedSoon}};
    }
    void replacedRowsKeepTheCountsOfAFullCount()
    {
        QFETCH(Steps, steps);
        std::vector<SteeringItem> rows = oneOfEach();
        const QDateTime now = rowsNow();
        VerdictCounts counts(rows, now);
        for (const auto& [row, step] : steps) {
            SteeringItem after = stepped(rows[size_t(row)], step);
            counts.replace(rows[size_t(row)], after);
            rows[size_t(row)] = std::move(after);
        }
        for (const QDateTime& when : {now, now.addDays(6)})
            for (MainList list : verdictLists)
                QCOMPARE(counts.count(list, when), std::optional(VerdictRows::verdictCount(rows, list, when)));
    }

    // A review falling due moves a parked row by the clock alone: from then on, and before the
    // counts' moment, they do not answer; nor for a list that is no verdict list.
    void theCountsHoldOnlyUntilTheNextReview()
    {
        std::vector<SteeringItem> rows = oneOfEach();
        rows[1] = stepped(rows[1], Step::ParkReviewedSoon);
        const QDateTime now = rowsNow();
        const VerdictCounts counts(rows, now);
        const QDateTime due = at("2025-03-08T00:00:00Z");
        QCOMPARE(counts.count(MainList::Unentschieden, due.addSecs(-1)),
                 std::optional(VerdictRows::verdictCount(rows, MainList::Unentschieden, due.addSecs(-1))));
        QVERIFY(VerdictRows::verdictCount(rows, MainList::Unentschieden, due)
                != VerdictRows::verdictCount(rows, MainList::Unentschieden, now));
        QCOMPARE(counts.count(MainList::Unentschieden, due), std::nullopt);
        QCOMPARE(counts.count(MainList::Park, now.addSecs(-1)), std::nullopt);
        QCOMPARE(counts.count(MainList::Alle, now), std::nullopt);
    }
};

TAVRIN_TEST(VerdictCountsTest)
#include "VerdictCountsTest.moc"
