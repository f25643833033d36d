/*
 * Checks the wording of the calibration page: project names, the result of comparing the user's
 * choices with the AI's scores, and labels with their counts. The result test builds comparisons
 * from a list of score gaps, lets the calibration work out the agreement and passes that on to the
 * text functions. Thus it covers the rounding, the smallest gap that counts and the limit on
 * listed disagreements together.
 */
#include "Tavrin/Analyses/CalibrationTexts.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

using Agreement = TasteCalibration::Agreement;
using About = QHash<QString, TasteCalibration::About>;

namespace {

// The disagreement lines of the comparisons at `positions` (named winners over unnamed losers).
QStringList lines(const QList<int>& positions)
{
    // A loser has no description in the test, so its name is the last part of its path: position 2
    // gives "W2 over l2".
    QStringList out;
    for (int i : positions)
        out << QStringLiteral("You: W%1 over l%1 — Tavrin the other way round").arg(i);
    return out;
}

} // namespace

class CalibrationTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names()
    {
        const About about{{"/work/alpha", {"Alpha", "line"}}};
        QCOMPARE(calibrationTexts::displayName("/work/alpha", about), QString("Alpha"));
        // Without an entry the last part of the path serves as the name; a slash at the end, as in
        // the next check, does not make it empty.
        QCOMPARE(calibrationTexts::displayName("/work/beta", about), QString("beta"));
        QCOMPARE(calibrationTexts::displayName("/work/beta/", about), QString("beta"));
    }

    void roundCandidatesNeedAScore()
    {
        // Having a score is what matters, not its size: /c stays with 0, /b goes because it has
        // none. The order given is kept, not sorted.
        QCOMPARE(calibrationTexts::roundCandidates({"/c", "/a", "/b"}, {{"/a", 1}, {"/c", 0}}),
                 (QStringList{"/c", "/a"}));
    }

    // Agreement over comparisons whose AI scores differ by the gap of the page.
    void resultCard_data()
    {
        QTest::addColumn<QList<int>>("gaps"); // per comparison: the AI's score of the winner minus the loser's
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QStringList>("disagreementLines");
        // With no pair counted there is no percentage, so the headline is a sentence of its own
        // and not 0%.
        QTest::newRow("a gap of 6 is not counted")
            << QList<int>{6, -6} << "Not enough pairs with a clear gap yet to measure agreement."
            << "0 of 0 pairs with a clear gap in its rating · 2 comparisons in total" << QStringList{};
        // Two of three is 66.7%, shown as 67%. The limit applies in both directions: -7 counts, as
        // a disagreement.
        QTest::newRow("two of three, a gap of exactly 7 counts")
            << QList<int>{7, 20, -7} << "Tavrin agrees with you 67% of the time"
            << "2 of 3 pairs with a clear gap in its rating · 3 comparisons in total"
            << QStringList{"You: W2 over l2 — Tavrin the other way round"};
        // One of eight is 12.5%, rounded up to 13%. Seven pairs disagree, yet the first five alone
        // are listed.
        QTest::newRow("one of eight") << QList<int>{10, -10, -10, -10, -10, -10, -10, -10}
                                      << "Tavrin agrees with you 13% of the time"
                                      << "1 of 8 pairs with a clear gap in its rating · 8 comparisons in total"
                                      << lines({1, 2, 3, 4, 5});
        QTest::newRow("six disagreements list five")
            << QList<int>{-9, -9, -9, -9, -9, -9} << "Tavrin agrees with you 0% of the time"
            << "0 of 6 pairs with a clear gap in its rating · 6 comparisons in total" << lines({0, 1, 2, 3, 4});
    }
    void resultCard()
    {
        QFETCH(QList<int>, gaps);
        TasteCalibration taste;
        QHash<QString, int> scores;
        About about;
        for (int i = 0; i < gaps.size(); ++i) {
            const QString winner = QStringLiteral("/w%1").arg(i), loser = QStringLiteral("/l%1").arg(i);
            taste.comparisons.push_back({winner, loser, winner, QDateTime::currentDateTimeUtc()});
            // The loser always has 50, so the gap is the winner's distance from it: -7 gives 43
            // against 50, and the AI prefers the loser.
            scores.insert(winner, 50 + gaps.at(i));
            scores.insert(loser, 50);
            about.insert(winner, {QStringLiteral("W%1").arg(i), {}});
        }
        const Agreement agreement = taste.agreement(scores, calibrationTexts::minScoreGap);
        QTEST(calibrationTexts::headline(agreement.percent()), "headline");
        QTEST(calibrationTexts::countsLine(agreement, int(taste.comparisons.size())), "counts");
        QTEST(calibrationTexts::disagreementLines(agreement, about), "disagreementLines");
    }

    void labels()
    {
        // The position counts from zero, the text from one.
        QCOMPARE(calibrationTexts::progress(0, 15), QString("1 of 15"));
        QCOMPARE(calibrationTexts::morePairsLabel(), QString("15 More Pairs"));
        QCOMPARE(calibrationTexts::deleteAllLabel(40), QString("Delete All 40 Comparisons"));
        QCOMPARE(
            calibrationTexts::anchorNote(true),
            QString("Every new rating now follows your yardstick — your top and bottom projects are the reference."));
        QCOMPARE(calibrationTexts::anchorNote(false),
                 QString("From 15 comparisons on, Tavrin aligns every new rating with your yardstick."));
    }
};

TAVRIN_TEST(CalibrationTextsTest)
#include "CalibrationTextsTest.moc"
