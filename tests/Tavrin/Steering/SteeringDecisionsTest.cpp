/*
 * Checks how a decision is built from a user's verdict or from an accepted proposal, how it is
 * chained to the decision before it, and which texts report it. The moment of deciding is passed
 * in as a fixed time, so review dates can be compared as exact strings. The functions under test
 * return plain values, so no store or record file is involved.
 */
#include "Tavrin/Steering/SteeringDecisions.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::SteeringDecisions;
using Source = PortfolioDecision::Source;

class SteeringDecisionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void madeDecisions_data()
    {
        // Carried as int and cast back to Verdict in the test body.
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("merge");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("storedMerge");
        QTest::addColumn<QString>("review");
        QTest::addColumn<QString>("storedReason");
        // The only row with a review date: 2025-03-01 plus 90 days is 2025-05-30, at the same time
        // of day. The target "x" is dropped, since park has no use for one, and the missing reason
        // becomes the default text.
        QTest::newRow("park reviews in 90 days") << int(Verdict::Park) << "x"
                                                 << ""
                                                 << ""
                                                 << "2025-05-30T12:00:00Z"
                                                 << "Decided by you";
        QTest::newRow("continue drops the target") << int(Verdict::Weiter) << "x"
                                                   << "why"
                                                   << ""
                                                   << ""
                                                   << "why";
        QTest::newRow("merge keeps the target") << int(Verdict::Merge) << "core"
                                                << ""
                                                << "core"
                                                << ""
                                                << "Decided by you";
    }
    void madeDecisions()
    {
        QFETCH(int, verdict);
        QFETCH(QString, merge);
        QFETCH(QString, reason);
        QFETCH(QString, storedMerge);
        QFETCH(QString, review);
        QFETCH(QString, storedReason);
        // An empty reason cell stands for no reason given and goes in as nullopt, which is what
        // brings up "Decided by you".
        const auto d = made(Verdict(verdict), merge, reason.isEmpty() ? std::nullopt : std::optional(reason),
                            Source::User, test::at("2025-03-01T12:00:00Z"));
        QCOMPARE(d.mergeInto.value_or(QString()), storedMerge);
        QCOMPARE(d.reviewAt.value_or(QString()), review);
        QCOMPARE(d.reason, storedReason);
        QCOMPARE(d.decidedAt, QStringLiteral("2025-03-01T12:00:00Z"));
        // A freshly made decision knows no predecessor; linking it to one is the job of chained().
        QCOMPARE(d.previous, std::nullopt);
    }

    void acceptedProposalsCarryTheRulesReasons()
    {
        // Filled by position: the fourth value is the merge target, the fifth the rule. Both are
        // strings, so a mix-up shows only in the mergeInto check below.
        SteeringEngine::Proposal merge{
            Verdict::Merge,         SteeringEngine::Confidence::Klar, QStringList{"Duplicate attempt of core", "x"},
            QStringLiteral("core"), QStringLiteral("duplicate"),      false};
        const auto d = accepted(merge, test::at("2025-03-01T12:00:00Z"));
        QCOMPARE(d.reason, QStringLiteral("Duplicate attempt of core · x"));
        QCOMPARE(d.source, Source::Rule);
        QCOMPARE(d.mergeInto, QStringLiteral("core"));
        QCOMPARE(d.reviewAt, std::nullopt);
    }

    void overLimitReasons()
    {
        QCOMPARE(overLimitReason(7, 40),
                 QStringLiteral("Over the limit of 7 active projects · nothing happened for 40 days"));
        // Without a day count the second half names the missing scan instead of a number of days.
        QCOMPARE(overLimitReason(3, std::nullopt), QStringLiteral("Over the limit of 3 active projects · no git scan"));
    }

    void historyIsOneStepDeep()
    {
        // Three decisions in a row: Stopp, then Park, then Weiter. The newest must point to Park,
        // its direct predecessor, not to Stopp.
        PortfolioDecision older = test::decision(Verdict::Park);
        older.previous = previousOf(test::decision(Verdict::Stopp));
        older.retiredBefore = true;
        const auto next = chained(test::decision(Verdict::Weiter), older, false);
        QCOMPARE(next.previous, previousOf(older));
        QCOMPARE(next.previous->verdict, Verdict::Park);
        QCOMPARE(next.retiredBefore, true); // the chain's start wins over the record's flag now
        // With no earlier decision the chain starts here, so retiredBefore is taken from the third
        // argument, once true and once false.
        const auto first = chained(test::decision(Verdict::Weiter), std::nullopt, true);
        QCOMPARE(first.retiredBefore, true);
        QCOMPARE(first.previous, std::nullopt);
        QCOMPARE(chained(test::decision(Verdict::Weiter), std::nullopt, false).retiredBefore, false);
    }

    void statusTexts()
    {
        QCOMPARE(decidedText(Verdict::Park, QStringLiteral("Notes app")), QStringLiteral("Park: Notes app"));
        QCOMPARE(undoneText(QStringLiteral("n"), std::nullopt), QStringLiteral("↩︎ n open again"));
        QCOMPARE(undoneText(QStringLiteral("n"), test::decision(Verdict::Merge)),
                 QStringLiteral("↩︎ n back to: Merge"));
    }
};

TAVRIN_TEST(SteeringDecisionsTest)
#include "SteeringDecisionsTest.moc"
