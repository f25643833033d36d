/*
 * Pins the exact English wording SteeringTexts gives for project rows: headers, decision lines,
 * list subtitles, tooltips and limit warnings. Rows come from the shared Row builder, and
 * functions that take a moment are given the fixed rowsNow(), so those results do not hang on the
 * real date. Wordings with several variants are checked through tables, the rest by direct
 * comparison. Separators, arrows and trailing spaces are part of what is compared.
 */
#include "Tavrin/Steering/SteeringTexts.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using namespace tavrin::SteeringTexts;
using SteeringEngine::Confidence;
using Source = PortfolioDecision::Source;

// Qt Test runs each private slot as a test. A slot named x_data() is not a test itself: it fills
// the table, and x() then runs once per table row.
class SteeringTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void header_data()
    {
        QTest::addColumn<SteeringItem>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("reasons");
        // Stored as a SteeringItem before it is streamed: the table checks each value's type
        // against its column, and a Row would not match. The merge has no target, so "?" stands in
        // its place.
        SteeringItem merge = Row(QStringLiteral("m"), Verdict::Merge, Confidence::Offen).reasons({"a", "b"});
        QTest::newRow("merge without target") << merge << "Proposal: Merge → ?"
                                              << "Open"
                                              << "a · b";
        SteeringItem decided = Row(QStringLiteral("d")).decided(decision(Verdict::Stopp));
        QTest::newRow("decided") << decided << "Decided: Stop"
                                 << ""
                                 << "Decided by you";
        // Once the review is due, the title goes back to the proposal and the pill tells of the
        // review instead of the confidence.
        SteeringItem due = Row(QStringLiteral("due"), Verdict::Stopp, Confidence::Wahrscheinlich).dueParked();
        QTest::newRow("due park") << due << "Proposal: Stop"
                                  << "Review date reached"
                                  << "";
        // Freezing keeps the overdue decision in force. The proposal is Stop, so "Park" in the
        // title can only come from the decision.
        SteeringItem frozen = Row(QStringLiteral("f"), Verdict::Stopp).dueParked().frozen();
        QTest::newRow("frozen due park stays decided") << frozen << "Decided: Park"
                                                       << ""
                                                       << "Decided by you";
    }
    void header()
    {
        QFETCH(SteeringItem, row);
        QFETCH(QString, title);
        QFETCH(QString, pill);
        QFETCH(QString, reasons);
        const Header h = SteeringTexts::header(row, rowsNow());
        QCOMPARE(h.title, title);
        // A missing pill and an empty one compare alike here; "" in the table covers both.
        QCOMPARE(h.pill.value_or(QString()), pill);
        QCOMPARE(h.reasons, reasons);
        // The symbol follows the decision even where the title does not: the due park is titled
        // "Proposal: Stop" but keeps the symbol of its Park decision.
        QCOMPARE(h.symbolVerdict, row.decision ? row.decision->verdict : row.proposal.verdict);
    }

    void decidedLines_data()
    {
        QTest::addColumn<QString>("decidedAt");
        QTest::addColumn<QString>("reviewAt");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("line");
        // Noon UTC: the same day in every time zone within eleven hours.
        QTest::newRow("with review") << "2025-03-01T12:00:00Z"
                                     << "2025-05-30T12:00:00Z" << int(Source::User)
                                     << "Your decision · on Mar 1, 2025 · review on May 30, 2025";
        // An empty review date becomes nullopt in the test below, and the line then ends after the
        // decision date.
        QTest::newRow("no review") << "2025-03-01T12:00:00Z"
                                   << "" << int(Source::Rule) << "Rule accepted · on Mar 1, 2025";
        // "soon" is no date, so the whole "on …" part drops out, separator included. The review
        // date has a fraction of a second and must still be read.
        QTest::newRow("unreadable decision date")
            << "soon"
            << "2025-05-30T12:00:00.5Z" << int(Source::User) << "Your decision · review on May 30, 2025";
    }
    void decidedLines()
    {
        QFETCH(QString, decidedAt);
        QFETCH(QString, reviewAt);
        QFETCH(int, source);
        QFETCH(QString, line);
        PortfolioDecision d = decision(Verdict::Park, Source(source),
                                       reviewAt.isEmpty() ? std::nullopt : std::optional(reviewAt));
        // Set afterwards because the decision() call above passes only a verdict, a source and a
        // review date.
        d.decidedAt = decidedAt;
        QCOMPARE(decidedLine(d), line);
    }

    void listSubtitles()
    {
        const SteeringItem merge = Row(QStringLiteral("m"), Verdict::Merge);
        QCOMPARE(undecidedSubtitle(merge), QStringLiteral("Proposal: Merge into ?"));
        const SteeringItem park = Row(QStringLiteral("p"), Verdict::Park).reasons({"Quiet for 100 days", "Gem 60"});
        QCOMPARE(undecidedSubtitle(park), QStringLiteral("Proposal: Park · Quiet for 100 days · Gem 60"));
        QCOMPARE(dueParkSubtitle(Row(QStringLiteral("d"), Verdict::Stopp)), QStringLiteral("Stop? · "));
        QCOMPARE(allProjectsSubtitle(Row(QStringLiteral("u"), Verdict::Weiter), rowsNow()),
                 QStringLiteral("Proposal: Continue · "));
        QCOMPARE(restingParkSubtitle(Row(QStringLiteral("r")).decided(decision(Verdict::Park))),
                 QStringLiteral("Decided by you"));
        // Quiet for exactly one day, to check the singular "1 day".
        SteeringItem merged = Row(QStringLiteral("s")).decided(decision(Verdict::Merge)).stale(1);
        // The second argument picks the ending: a named holding follows "still holds" with its
        // first letter lowered, while an amount follows "saves" unchanged.
        QCOMPARE(stoppedSubtitle(merged, QStringLiteral("Cloud services")),
                 QStringLiteral("Merge → ? · Decided by you · quiet for 1 day · still holds cloud services"));
        QCOMPARE(stoppedSubtitle(merged, QStringLiteral("12 €/month")),
                 QStringLiteral("Merge → ? · Decided by you · quiet for 1 day · saves 12 €/month"));
    }

    void archiveTitles_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("one") << 1 << "Archive 1 Project";
        QTest::newRow("three") << 3 << "Archive 3 Projects";
    }
    void archiveTitles()
    {
        QFETCH(int, count);
        QFETCH(QString, title);
        QCOMPARE(archiveTitle(count), title);
    }

    void limitAndBar()
    {
        // Reaching the limit is not exceeding it: 7 of 7 gives no warning, 8 of 7 gives "1 over".
        QCOMPARE(limitWarning(7, 7), std::nullopt);
        QCOMPARE(limitWarning(8, 7), QStringLiteral("1 over your limit of 7 — park what is not up right now."));
        QCOMPARE(confidenceHeading(Confidence::Wahrscheinlich, 4), QStringLiteral("Likely proposal · 4"));
        QCOMPARE(chipTooltip(SteeringFilter::Aktiv, 0, 7),
                 QStringLiteral("Decided “Continue” — the limit is under Settings › General"));
        // Here the 2 is already the excess over the limit, unlike limitWarning(), which takes the
        // full count and subtracts.
        QCOMPARE(chipTooltip(SteeringFilter::Aktiv, 2, 7),
                 QStringLiteral("2 projects over your limit of 7 on “Continue” — park the oldest"));
        // The rows differ in review, frozen and legacy state and in proposal; two of the five are
        // expected to count.
        const std::vector<SteeringItem> visible{Row(QStringLiteral("open")), Row(QStringLiteral("due")).dueParked(),
                                                Row(QStringLiteral("frozen")).dueParked().frozen(),
                                                Row(QStringLiteral("legacy")).legacy(),
                                                Row(QStringLiteral("stop"), Verdict::Stopp)};
        QCOMPARE(continueCount(visible, rowsNow()), 2);
        QCOMPARE(balanceText({{Verdict::Park, 3}, {Verdict::Stopp, 2}}), QStringLiteral("3 Park · 2 Stop"));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included below it; without
// that its meta-object code would be missing at link time.
TAVRIN_TEST(SteeringTextsTest)
#include "SteeringTextsTest.moc"
