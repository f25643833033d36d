#include "Tavrin/ReadModel/SteeringTallies.h"
#include "Tavrin/SteeringDigests/DecisionCard.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;

namespace {

// A review falling due within the week after rowsNow(), and one well after it.
const QString dueSoon = QStringLiteral("2025-03-06T00:00:00Z");
const QString dueLater = QStringLiteral("2025-04-20T00:00:00Z");

// A row drawn at random from every state the figures tell apart, with few gem scores and rules
// so that ties of both occur often.
SteeringItem randomRow(QRandomGenerator& random, int number, bool withSoonReview)
{
    static const QStringList rules{QStringLiteral("active"), QStringLiteral("empty"), QStringLiteral("cold-weak"),
                                   QStringLiteral("unscanned-new"), QStringLiteral("park-expired")};
    Row row(QStringLiteral("p%1").arg(number), Verdict(random.bounded(4)), Confidence(random.bounded(3)),
            rules.at(random.bounded(rules.size())));
    row.gem(random.bounded(3));
    switch (random.bounded(8)) {
    case 0:
        row.decided(decision(Verdict::Weiter));
        break;
    case 1:
        row.decided(decision(Verdict::Park, PortfolioDecision::Source::User, dueLater));
        break;
    case 2:
        row.dueParked();
        break;
    case 3:
        if (withSoonReview)
            row.decided(decision(Verdict::Park, PortfolioDecision::Source::User, dueSoon));
        break;
    case 4:
        row.decided(decision(random.bounded(2) ? Verdict::Stopp : Verdict::Merge,
                             random.bounded(2) ? PortfolioDecision::Source::User : PortfolioDecision::Source::Rule));
        break;
    default:
        break; // undecided
    }
    if (random.bounded(10) == 0)
        row.frozen();
    if (random.bounded(10) == 0)
        row.legacy();
    if (random.bounded(6) == 0)
        random.bounded(2) ? row.foreign() : row.fork();
    return row;
}

// What a pass over every row gives: the card, a queue longer than the day's, the active count.
void expectAPassOverEveryRow(const SteeringTallies& kept, const std::vector<SteeringItem>& rows, const QDateTime& now)
{
    QVERIFY(kept.holdFor(rows, now));
    QCOMPARE(DecisionCard::make(rows, now, &kept), DecisionCard::make(rows, now));
    for (qsizetype limit : {3, 12})
        QCOMPARE(names(SteeringSlices::dailyQueue(rows, limit, now, &kept)),
                 names(SteeringSlices::dailyQueue(rows, limit, now)));
    QCOMPARE(SteeringSlices::activeCount(rows, now, &kept), qsizetype(SteeringSlices::active(rows, now).size()));
}

} // namespace

class SteeringTalliesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // After every row replaced, in any order, the kept figures are those of a pass over every
    // row, at their moment and later while no review fell due.
    void replacedRowsKeepTheFiguresOfAPass()
    {
        QRandomGenerator random(20251230);
        std::vector<SteeringItem> rows;
        for (int number = 0; number < 40; ++number)
            rows.push_back(randomRow(random, number, false));
        const QDateTime now = rowsNow();
        SteeringTallies kept(rows, now);
        expectAPassOverEveryRow(kept, rows, now);
        for (int step = 0; step < 400; ++step) {
            const auto at = size_t(random.bounded(int(rows.size())));
            SteeringItem after = randomRow(random, int(at), false);
            kept.replace(at, rows[at], after);
            rows[at] = std::move(after);
            for (const QDateTime& when : {now, now.addDays(30)})
                expectAPassOverEveryRow(kept, rows, when);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after step %1").arg(step)));
        }
    }

    // The figures answer only for the list they were kept for, while it holds as many rows, from
    // their moment up to the first review falling due after it, also of a row replaced since.
    void theFiguresHoldOnlyForTheirRowsAndTime()
    {
        std::vector<SteeringItem> rows = oneOfEach();
        const QDateTime now = rowsNow();
        SteeringTallies kept(rows, now);
        QVERIFY(kept.holdFor(rows, now.addDays(60)));
        QVERIFY(!kept.holdFor(rows, now.addSecs(-1)));
        const std::vector<SteeringItem> copy = rows;
        QVERIFY(!kept.holdFor(copy, now));

        SteeringItem parked = rows[5];
        parked.decision = decision(Verdict::Park, PortfolioDecision::Source::User, dueSoon);
        kept.replace(5, rows[5], parked);
        rows[5] = parked;
        const QDateTime due = at("2025-03-06T00:00:00Z");
        QVERIFY(kept.holdFor(rows, due.addSecs(-1)));
        QVERIFY(!kept.holdFor(rows, due));
        QVERIFY(DecisionCard::make(rows, due) != DecisionCard::make(rows, now));

        rows.push_back(Row(QStringLiteral("added")));
        QVERIFY(!kept.holdFor(rows, now));
    }

    // The card's rule is the one behind most rows; on a tie, the one that got there first in
    // the card's order: unscanned rows last, then the higher gem score first.
    void theCommonestRuleBreaksTiesByTheListedOrder_data()
    {
        QTest::addColumn<std::vector<SteeringItem>>("rows");
        QTest::addColumn<QString>("rule");
        const auto clear = [](const char* name, const char* rule, qint64 gem) {
            return SteeringItem(
                Row(QString::fromUtf8(name), Verdict::Stopp, Confidence::Klar, QString::fromUtf8(rule)).gem(gem));
        };
        QTest::newRow("more rows win") << std::vector{clear("a", "empty", 1), clear("b", "cold-weak", 5),
                                                      clear("c", "empty", 0)}
                                       << QStringLiteral("empty");
        QTest::newRow("a tie goes to the rule whose second row comes first")
            << std::vector{clear("a", "empty", 9), clear("b", "cold-weak", 8), clear("c", "cold-weak", 7),
                           clear("d", "empty", 1)}
            << QStringLiteral("cold-weak");
        QTest::newRow("the gem score orders before the rows' order")
            << std::vector{clear("a", "empty", 1), clear("b", "cold-weak", 2)} << QStringLiteral("cold-weak");
        QTest::newRow("an unscanned row comes last")
            << std::vector{clear("a", "unscanned-new", 9), clear("b", "empty", 0)} << QStringLiteral("empty");
    }
    void theCommonestRuleBreaksTiesByTheListedOrder()
    {
        QFETCH(std::vector<SteeringItem>, rows);
        QFETCH(QString, rule);
        const SteeringTallies kept(rows, rowsNow());
        QCOMPARE(kept.group(Confidence::Klar, Verdict::Stopp).count, qsizetype(rows.size()));
        QCOMPARE(kept.group(Confidence::Klar, Verdict::Stopp).rule, rule);
        QCOMPARE(DecisionCard::make(rows, rowsNow(), &kept), DecisionCard::make(rows, rowsNow()));
    }
};

TAVRIN_TEST(SteeringTalliesTest)
#include "SteeringTalliesTest.moc"
