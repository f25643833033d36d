/*
 * Checks the rules that sort steering rows into lists: open proposals by confidence, the daily
 * queue, decided and active rows, rows to archive, stacks and filters. Rows come from a fixture
 * builder, and the time is passed in as a value instead of being read from the clock inside the
 * tests. One rule runs through several tests: a park whose review date has come no longer counts
 * as decided and turns into an open question. Freezing the row or an expired-park proposal changes
 * that.
 */
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using namespace tavrin::SteeringSlices;
using Verdict = PortfolioDecision::Verdict;
using Source = PortfolioDecision::Source;
using SteeringEngine::Confidence;

class SteeringSlicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowPredicates()
    {
        const QDateTime now = rowsNow();
        const SteeringItem due = Row(QStringLiteral("due"), Verdict::Weiter, Confidence::Wahrscheinlich).dueParked();
        QVERIFY(!due.hasDecision(now));
        QVERIFY(due.isOpen(now));
        // With the rule park-expired the same row is not an open question; the test on due parks
        // below shows where it goes instead.
        SteeringItem expired = due;
        expired.proposal.rule = QStringLiteral("park-expired");
        QVERIFY(!expired.isOpen(now));
        // Freezing keeps the old decision in force past its review date.
        const SteeringItem frozenDue = Row(QStringLiteral("f"), Verdict::Weiter, Confidence::Klar).dueParked().frozen();
        QVERIFY(frozenDue.hasDecision(now));
        QVERIFY(!frozenDue.isOpen(now));
        SteeringItem going = Row(QStringLiteral("g")).decided(decision(Verdict::Weiter)).inProgress();
        QVERIFY(going.inProgress(now));
        going.frozen = true;
        QVERIFY(!going.inProgress(now));
        // The review moment itself is due; a second earlier it is not.
        const SteeringItem edge = Row(QStringLiteral("e")).dueParked();
        QVERIFY(edge.reviewDue(at("2025-02-01T00:00:00Z")));
        QVERIFY(!edge.reviewDue(at("2025-01-31T23:59:59Z")));
    }

    void matchesSearchesProposalAndDecision()
    {
        const SteeringItem proposedPark = Row(QStringLiteral("a"), Verdict::Park);
        const SteeringItem decidedPark = Row(QStringLiteral("b")).decided(decision(Verdict::Park));
        // Capitals in the text match a lower-case search, and the reasons are searched along with
        // the verdicts.
        const SteeringItem inReasons = Row(QStringLiteral("c")).reasons({QStringLiteral("PARKED twice")});
        const SteeringItem none = Row(QStringLiteral("park-named"));
        for (const SteeringItem& row : {proposedPark, decidedPark, inReasons})
            QVERIFY2(row.matches(QStringLiteral("park")), qPrintable(row.name));
        QVERIFY(!none.matches(QStringLiteral("park"))); // the name is not a steering text
    }

    void pendingOrdersByGemWithUnscannedLast()
    {
        const QDateTime now = rowsNow();
        // Scores fall from 80 to 50, then comes the row without a score. The unscanned row stays
        // last despite its 90, and the legacy and decided rows are left out despite their 99.
        const Rows rows{
            Row(QStringLiteral("50")).gem(50),
            Row(QStringLiteral("none")),
            Row(QStringLiteral("unscanned"), Verdict::Park, Confidence::Klar, QStringLiteral("unscanned")).gem(90),
            Row(QStringLiteral("80")).gem(80),
            Row(QStringLiteral("legacy")).legacy().gem(99),
            Row(QStringLiteral("decided")).decided(decision(Verdict::Stopp)).gem(99)};
        QCOMPARE(names(pending(Confidence::Klar, rows, now)), (QStringList{"80", "50", "none", "unscanned"}));
        QCOMPARE(pendingCount(Confidence::Klar, rows, now), 4);
        QCOMPARE(pendingCount(Confidence::Wahrscheinlich, rows, now), 0);
    }

    void unscannedTakesTheFirstRowsInOrder()
    {
        const QDateTime now = rowsNow();
        const auto waiting = [](const char* name) {
            return SteeringItem(Row(QString::fromUtf8(name), Verdict::Park, Confidence::Offen, u"unscanned"_qs));
        };
        const Rows rows{waiting("u1"), Row(QStringLiteral("scanned")), waiting("u2"),
                        Row(QStringLiteral("decided"), Verdict::Park, Confidence::Offen, u"unscanned"_qs)
                            .decided(decision(Verdict::Stopp)),
                        waiting("u3")};
        QCOMPARE(names(unscanned(rows, now)), (QStringList{"u1", "u2", "u3"}));
        // The limit cuts after filtering: with 2, the scanned row between u1 and u2 uses up no
        // place.
        QCOMPARE(names(unscanned(rows, now, 2)), (QStringList{"u1", "u2"}));
        QCOMPARE(names(unscanned(rows, now, 0)), QStringList());
    }

    void dueParksMoveToTheOpenQuestions()
    {
        const QDateTime now = rowsNow();
        const SteeringItem recent = Row(QStringLiteral("r"), Verdict::Weiter, Confidence::Wahrscheinlich,
                                        QStringLiteral("recent"));
        SteeringItem parked = recent;
        // The due date moves the row to the open questions, away from the likely proposals its
        // confidence names.
        parked.decision = decision(Verdict::Park, Source::User, QStringLiteral("2025-02-01T00:00:00Z"));
        SteeringItem expired = parked;
        // An expired park is not asked again as an open question: its stop proposal is listed
        // under its own confidence.
        expired.proposal = {Verdict::Stopp, Confidence::Wahrscheinlich,     {},
                            std::nullopt,   QStringLiteral("park-expired"), false};
        QCOMPARE(pending(Confidence::Wahrscheinlich, {recent}, now).size(), size_t(1));
        QCOMPARE(pending(Confidence::Offen, {parked}, now).size(), size_t(1));
        QCOMPARE(pending(Confidence::Wahrscheinlich, {parked}, now).size(), size_t(0));
        QCOMPARE(pending(Confidence::Wahrscheinlich, {expired}, now).size(), size_t(1));
        // Of the three rows only the due park is open; the other two count as likely.
        QCOMPARE(pendingCount(Confidence::Offen, {parked, expired, recent}, now), 1);
    }

    void dailyQueueTakesDueParksFirst()
    {
        const QDateTime now = rowsNow();
        Rows rows;
        rows.push_back(Row(QStringLiteral("foreign"), Verdict::Park, Confidence::Offen).foreign().gem(99));
        for (int i = 1; i <= 4; ++i)
            rows.push_back(Row(QStringLiteral("own%1").arg(i), Verdict::Park, Confidence::Offen).gem(90 - i));
        rows.push_back(Row(QStringLiteral("due1"), Verdict::Weiter, Confidence::Klar).dueParked());
        rows.push_back(Row(QStringLiteral("due2"), Verdict::Weiter, Confidence::Klar).dueParked());
        rows.push_back(Row(QStringLiteral("scan"), Verdict::Park, Confidence::Offen, QStringLiteral("unscanned")));
        QCOMPARE(names(dailyQueue(rows, 3, now)), (QStringList{"due1", "due2", "own1"}));
        // Two due parks, four own rows and the foreign one fill the seven places. That the foreign
        // row comes last also shows that the unscanned row is not queued before it.
        QCOMPARE(names(dailyQueue(rows, 7, now)).last(), QStringLiteral("foreign"));
    }

    // The queue takes the first rows of pending(open) in its order, due parks, then own rows,
    // then others' rows, for every length; equal gem scores keep the rows' order.
    void dailyQueueIsTheHeadOfThePendingOrder_data()
    {
        QTest::addColumn<qsizetype>("limit");
        // Seven rows are open, so 0 checks the empty queue, the middle limits cut inside and
        // between the groups, and 9 and 20 ask for more than there is.
        for (qsizetype limit : {0, 1, 2, 4, 6, 9, 20})
            QTest::addRow("limit %lld", qlonglong(limit)) << limit;
    }
    void dailyQueueIsTheHeadOfThePendingOrder()
    {
        QFETCH(qsizetype, limit);
        const QDateTime now = rowsNow();
        Rows rows;
        rows.push_back(Row(QStringLiteral("fork"), Verdict::Park, Confidence::Offen).fork().gem(50));
        rows.push_back(Row(QStringLiteral("tieA"), Verdict::Park, Confidence::Offen).gem(70));
        rows.push_back(Row(QStringLiteral("due"), Verdict::Weiter, Confidence::Klar).dueParked().gem(10));
        rows.push_back(Row(QStringLiteral("tieB"), Verdict::Park, Confidence::Offen).gem(70));
        rows.push_back(Row(QStringLiteral("best"), Verdict::Park, Confidence::Offen).gem(95));
        rows.push_back(Row(QStringLiteral("none"), Verdict::Park, Confidence::Offen));
        rows.push_back(Row(QStringLiteral("foreign"), Verdict::Park, Confidence::Offen).foreign().gem(80));
        rows.push_back(Row(QStringLiteral("clear"), Verdict::Weiter, Confidence::Klar).gem(99));
        // Splits the pending order into three groups and keeps the order inside each. The result
        // is due, then best, tieA, tieB, none, then foreign (80) and fork (50); a limit of 2 gives
        // due and best.
        QStringList due, own, others;
        for (const SteeringItem& row : pending(Confidence::Offen, rows, now))
            (row.reviewDue(now) ? due : row.notYours() ? others : own) << row.name;
        const QStringList expected = (due + own + others).mid(0, limit);
        QCOMPARE(names(dailyQueue(rows, limit, now)), expected);
        // Spelled out by hand, because the expected queue is built from pending itself and would
        // follow a wrong order there. Both ties have 70 and keep their row order.
        QCOMPARE(own, (QStringList{"best", "tieA", "tieB", "none"}));
    }

    void decidedAndActive()
    {
        const QDateTime now = rowsNow();
        // The frozen row keeps its park as a decision but is not active; the unfrozen due park is
        // neither.
        const Rows rows{Row(QStringLiteral("frozen-due")).dueParked().frozen(),
                        Row(QStringLiteral("go")).decided(decision(Verdict::Weiter)),
                        Row(QStringLiteral("due")).dueParked(), Row(QStringLiteral("open"))};
        QCOMPARE(names(decided(rows, now)), (QStringList{"frozen-due", "go"}));
        QCOMPARE(names(active(rows, now)), (QStringList{"go"}));
    }

    void readyToArchive_data()
    {
        QTest::addColumn<SteeringItem>("row");
        QTest::addColumn<bool>("ready");
        // An own project may be archived on a stop or merge, even one set by a rule.
        QTest::newRow("own stop by rule")
            << SteeringItem(Row(QStringLiteral("a")).decided(decision(Verdict::Stopp, Source::Rule))) << true;
        QTest::newRow("own merge") << SteeringItem(Row(QStringLiteral("a")).decided(decision(Verdict::Merge))) << true;
        QTest::newRow("frozen merge") << SteeringItem(
            Row(QStringLiteral("a")).decided(decision(Verdict::Merge)).frozen())
                                      << false;
        // A rule's decision is not enough for a fork or a foreign project; the same stop on a fork
        // counts once the user made it.
        QTest::newRow("fork stop by rule")
            << SteeringItem(Row(QStringLiteral("a")).fork().decided(decision(Verdict::Stopp, Source::Rule))) << false;
        QTest::newRow("fork stop by user")
            << SteeringItem(Row(QStringLiteral("a")).fork().decided(decision(Verdict::Stopp, Source::User))) << true;
        QTest::newRow("foreign merge by rule")
            << SteeringItem(Row(QStringLiteral("a")).foreign().decided(decision(Verdict::Merge, Source::Rule)))
            << false;
        QTest::newRow("park") << SteeringItem(Row(QStringLiteral("a")).decided(decision(Verdict::Park))) << false;
        QTest::newRow("undecided") << SteeringItem(Row(QStringLiteral("a"), Verdict::Stopp)) << false;
    }
    void readyToArchive()
    {
        QFETCH(SteeringItem, row);
        QFETCH(bool, ready);
        // The qualified name is needed: the slot of the same name hides the function inside the
        // class.
        QCOMPARE(SteeringSlices::readyToArchive({row}).size(), size_t(ready ? 1 : 0));
    }

    void stacksGroupClearAndLikelyProposals()
    {
        const QDateTime now = rowsNow();
        // The stacks come as stop, park, merge, not in the order the rows appear, where merge
        // stands before park. Continue gets no stack and the open park o joins none, while the
        // likely merge counts like the clear ones.
        const Rows rows{Row(QStringLiteral("s"), Verdict::Stopp),
                        Row(QStringLiteral("w"), Verdict::Weiter),
                        Row(QStringLiteral("m"), Verdict::Merge, Confidence::Wahrscheinlich),
                        Row(QStringLiteral("p"), Verdict::Park),
                        Row(QStringLiteral("o"), Verdict::Park, Confidence::Offen),
                        Row(QStringLiteral("p2"), Verdict::Park)};
        const auto result = stacks(rows, now);
        QCOMPARE(result.size(), size_t(3));
        QCOMPARE(result[0].verdict, Verdict::Stopp);
        QCOMPARE(result[1].verdict, Verdict::Park);
        QCOMPARE(names(result[1].items), (QStringList{"p", "p2"}));
        QCOMPARE(result[2].verdict, Verdict::Merge);
        QVERIFY(stacks({Row(QStringLiteral("w"), Verdict::Weiter)}, now).empty());
    }

    void oldestActiveTakesTheLongestIdle()
    {
        const QDateTime now = rowsNow();
        // The row without an idle time goes last, behind the shortest known one. A limit above the
        // number of rows returns them all.
        const Rows rows{Row(QStringLiteral("10")).decided(decision(Verdict::Weiter)).stale(10),
                        Row(QStringLiteral("none")).decided(decision(Verdict::Weiter)),
                        Row(QStringLiteral("30")).decided(decision(Verdict::Weiter)).stale(30)};
        QVERIFY(oldestActive(rows, 0, now).empty());
        QCOMPARE(names(oldestActive(rows, 2, now)), (QStringList{"30", "10"}));
        QCOMPARE(names(oldestActive(rows, 5, now)), (QStringList{"30", "10", "none"}));
    }

    void tickedOpenLeavesOutWhatIsNotYours()
    {
        const SteeringItem own = Row(QStringLiteral("own"));
        const SteeringItem fork = Row(QStringLiteral("fork")).fork();
        const SteeringItem other = Row(QStringLiteral("other")).foreign();
        const SteeringItem unticked = Row(QStringLiteral("unticked"));
        const Rows rows{own, fork, other, unticked};
        // The ticks are row ids. The last argument of tickedOpen decides whether ticked rows that
        // are not yours come along; an unticked row stays out either way.
        const QSet<QUuid> ticked{own.id, fork.id, other.id};
        QCOMPARE(names(tickedOpen(rows, ticked, false)), (QStringList{"own"}));
        QCOMPARE(names(tickedOpen(rows, ticked, true)), (QStringList{"own", "fork", "other"}));
    }

    void bulkBalanceCountsDecisionsThatCount()
    {
        const QDateTime now = rowsNow();
        const SteeringItem a = Row(QStringLiteral("a")).decided(decision(Verdict::Weiter));
        const SteeringItem b = Row(QStringLiteral("b")).decided(decision(Verdict::Weiter));
        const SteeringItem c = Row(QStringLiteral("c")).decided(decision(Verdict::Stopp));
        const SteeringItem due = Row(QStringLiteral("due")).dueParked();
        const SteeringItem outside = Row(QStringLiteral("x")).decided(decision(Verdict::Merge));
        // The due park is ticked but no longer counts, and the merge counts but is not ticked, so
        // neither appears. A verdict without such rows gets no entry of zero.
        const auto balance = bulkBalance({a, b, c, due, outside}, {a.id, b.id, c.id, due.id}, now);
        const std::vector<std::pair<Verdict, qsizetype>> expected{{Verdict::Weiter, 2}, {Verdict::Stopp, 1}};
        QCOMPARE(balance, expected);
    }

    void staggerReviews_data()
    {
        QTest::addColumn<int>("parks");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("days");
        // The offsets match position * spread / parks, rounded down. With 3 parks and a spread of
        // 14 that gives 0, 14 / 3 = 4 and 28 / 3 = 9; with 60 parks and a spread of 20 the last
        // one gets 59 * 20 / 60 = 19.
        QTest::newRow("three: first stays") << 3 << 0 << 0;
        QTest::newRow("three: second") << 3 << 1 << 4;
        QTest::newRow("three: third") << 3 << 2 << 9;
        QTest::newRow("one park") << 1 << 0 << 0;
        QTest::newRow("sixty: spread 20") << 60 << 59 << 19;
        QTest::newRow("hundred: spread 28") << 100 << 99 << 27;
        QTest::newRow("forty-one: spread 14") << 41 << 40 << 13;
    }
    void staggerReviews()
    {
        QFETCH(int, parks);
        QFETCH(int, position);
        QFETCH(int, days);
        const QString review = QStringLiteral("2025-06-01T10:00:00Z");
        std::vector<PortfolioDecision> batch;
        batch.push_back(decision(Verdict::Stopp)); // not a park: untouched, not counted
        for (int i = 0; i < parks; ++i)
            batch.push_back(decision(Verdict::Park, Source::Rule, review));
        // A park whose date cannot be read comes back unchanged and takes no share: counted as a
        // fourth beside three, it would pull the second offset down to 14 / 4 = 3.
        batch.push_back(decision(Verdict::Park, Source::Rule, QStringLiteral("unreadable")));
        const auto out = SteeringSlices::staggerReviews(batch);
        QCOMPARE(out.size(), batch.size());
        QCOMPARE(out.front(), batch.front());
        QCOMPARE(out.back(), batch.back());
        // The stop at index 0 shifts the parks by one, so position 2 is out[3].
        QCOMPARE(*out[size_t(position + 1)].reviewAt, PortfolioDecision::iso(at("2025-06-01T10:00:00Z").addDays(days)));
    }

    void filterIds()
    {
        const QDateTime now = rowsNow();
        const SteeringItem go = Row(QStringLiteral("go")).decided(decision(Verdict::Weiter));
        const SteeringItem stop = Row(QStringLiteral("stop")).decided(decision(Verdict::Stopp));
        const SteeringItem clear = Row(QStringLiteral("clear"));
        const Rows rows{go, stop, clear};
        // No filter gives an empty optional, not an empty set, which would mean that no row
        // passes.
        QCOMPARE(ids(SteeringFilter::None, rows, now), std::nullopt);
        // The undecided row is the only clear one. Filters may overlap: go is both decided and
        // active, stop both decided and ready to archive.
        QCOMPARE(ids(SteeringFilter::Klar, rows, now), (QSet<QUuid>{clear.id}));
        QCOMPARE(ids(SteeringFilter::Entschieden, rows, now), (QSet<QUuid>{go.id, stop.id}));
        QCOMPARE(ids(SteeringFilter::Aktiv, rows, now), (QSet<QUuid>{go.id}));
        QCOMPARE(ids(SteeringFilter::Archivieren, rows, now), (QSet<QUuid>{stop.id}));
        QCOMPARE(enumFromString<SteeringFilter>(QStringLiteral("aktiv")), SteeringFilter::Aktiv);
        QCOMPARE(enumFromString<SteeringFilter>(QStringLiteral("Aktiv")), std::nullopt);
        // Two requests for the same row are still two requests, each with its own id.
        QVERIFY(ArchiveRequest({go}).id != ArchiveRequest({go}).id);
    }
};

TAVRIN_TEST(SteeringSlicesTest)
#include "SteeringSlicesTest.moc"
