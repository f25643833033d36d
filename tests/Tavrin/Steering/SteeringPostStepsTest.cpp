/*
 * Checks the steps that adjust a steering proposal after a rule has made it: capping foreign
 * repos, reviewing a due park, withdrawing lost merge targets, weighing open work on GitHub and
 * limiting clear continues. Each step takes a proposal, or a list of rows, and returns a changed
 * copy that the tests compare with the input. A step that changes something leaves its trace as a
 * suffix on the rule, such as "cold+open-work", and often as a further reason. The last tests
 * cover the name families behind duplicate proposals and the wording of open work.
 */
#include "Tavrin/Steering/SteeringPostSteps.h"
#include "Tavrin/Steering/NameFamilies.h"
#include "Tavrin/Steering/SteeringEngine.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/Tavrin/Steering/SignalsBuilder.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::SteeringEngine;
using tavrin::test::Sig;
using Verdict = PortfolioDecision::Verdict;

// Lets a Proposal travel as a test column through QVariant. The macro stands at global scope,
// outside the unnamed namespace, with the type fully qualified.
Q_DECLARE_METATYPE(tavrin::SteeringEngine::Proposal)

namespace {

// The proposal starts without a merge target and not marked foreign; tests that need either set
// the field afterwards.
Proposal proposal(Verdict verdict, Confidence confidence, QStringList reasons, const char* rule)
{
    return Proposal{verdict, confidence, std::move(reasons), std::nullopt, QString::fromUtf8(rule), false};
}

// The default date, 1 January 2025, is the day from which the due park tests count.
PortfolioDecision decided(Verdict verdict, const char* at = "2025-01-01T00:00:00Z")
{
    PortfolioDecision d;
    d.verdict = verdict;
    d.reason = QStringLiteral("r");
    d.decidedAt = QString::fromUtf8(at);
    return d;
}

} // namespace

class SteeringPostStepsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In work(), the first number is changed files and the second unpushed commits: work(2, 1, 0,
    // 0) reads "1 unpushed commit", "2 changed files". The Sig builder is converted to Signals in
    // each row because the cell must have the column's type.
    void capForeign_data()
    {
        QTest::addColumn<Proposal>("in");
        QTest::addColumn<Signals>("signals");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("rule");

        const Proposal recent = proposal(Verdict::Weiter, Confidence::Wahrscheinlich, {"Last worked on 5 days ago"},
                                         "recent");
        // A continue on someone else's repo falls to park, and its old reason gives way to signs
        // of the user's own activity. The rule keeps its origin and gains "+fremd".
        QTest::newRow("foreign recent with a session")
            << recent << Signals(Sig().stale(40).session(5).origin(RepoOrigin::Foreign)) << "park"
            << QStringList{"Not your core work", "your Claude session 5 days ago",
                           "Someone else’s repo — your decision"}
            << "recent+fremd";
        QTest::newRow("foreign recent with a session yesterday")
            << recent << Signals(Sig().stale(40).session(1).origin(RepoOrigin::Foreign)) << "park"
            << QStringList{"Not your core work", "your Claude session yesterday", "Someone else’s repo — your decision"}
            << "recent+fremd";
        // The session of 30 days ago is not named among the reasons, unlike the one of 5 days ago
        // above; the local work speaks instead.
        QTest::newRow("foreign recent with local work")
            << recent << Signals(Sig().stale(40).session(30).work(2, 1, 0, 0).origin(RepoOrigin::Foreign)) << "park"
            << QStringList{"Not your core work", "1 unpushed commit", "2 changed files",
                           "Someone else’s repo — your decision"}
            << "recent+fremd";
        // With nothing local to lose, the stop stays a stop and the reason "x" is replaced by the
        // clone's own. Both suffixes are added in order, "+klon" before "+fremd".
        QTest::newRow("clean fork clone")
            << proposal(Verdict::Stopp, Confidence::Klar, {"x"}, "empty")
            << Signals(Sig().stale(30).work(0, 0, 0, 0).fork()) << "stopp"
            << QStringList{"Only a clone: nothing unpushed, no changes, stashes, secret or database files",
                           "nothing is lost locally", "Fork — your decision"}
            << "empty+klon+fremd";
        // Same clone as above but with a session 2 days ago: it no longer counts as a mere clone,
        // so the stop softens to park, "x" survives and "+klon" is missing.
        QTest::newRow("clone with a recent session is kept")
            << proposal(Verdict::Stopp, Confidence::Klar, {"x"}, "empty")
            << Signals(Sig().stale(30).session(2).work(0, 0, 0, 0).fork()) << "park"
            << QStringList{"x", "Fork — your decision"} << "empty+fremd";
        // The work signals are those of an untouched clone, yet the favourite rule outranks that
        // and the verdict stays weiter.
        QTest::newRow("foreign favourite keeps continue")
            << proposal(Verdict::Weiter, Confidence::Klar, {"You gave it 4 Brummholts"}, "favorite")
            << Signals(Sig().stale(30).work(0, 0, 0, 0).origin(RepoOrigin::Foreign)) << "weiter"
            << QStringList{"You gave it 4 Brummholts", "Someone else’s repo — your decision"} << "favorite+fremd";
        QTest::newRow("merge untouched but capped")
            << proposal(Verdict::Merge, Confidence::Klar, {"Duplicate attempt of A"}, "duplicate")
            << Signals(Sig().stale(300).work(0, 0, 0, 0).fork()) << "merge"
            << QStringList{"Duplicate attempt of A", "Fork — your decision"} << "duplicate+fremd";
    }
    void capForeign()
    {
        QFETCH(Proposal, in);
        QFETCH(Signals, signals);
        QFETCH(QString, verdict);
        QFETCH(QStringList, reasons);
        QFETCH(QString, rule);
        const Proposal out = SteeringEngine::capForeign(in, signals);
        QCOMPARE(enumToString(out.verdict), verdict);
        QCOMPARE(out.reasons, reasons);
        QCOMPARE(out.rule, rule);
        // Whatever happens to the verdict, the confidence ends at Offen and the foreign mark is
        // set, even for the Klar inputs: a foreign repo is left to the user's decision.
        QCOMPARE(out.confidence, Confidence::Offen);
        QVERIFY(out.foreign);
        QCOMPARE(out.mergeInto, in.mergeInto);
    }

    // The review happens on 10 February 2025 for a park decided on 1 January, which gives the 40
    // days in the expected reason. Empty date strings stand for no scan or no commit.
    void reviewDuePark_data()
    {
        QTest::addColumn<QString>("gitScan");
        QTest::addColumn<QString>("lastCommit");
        QTest::addColumn<Signals>("signals");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QStringList>("reasons");

        // An unchanged rule together with the reason "kept" shows that the proposal passed through
        // untouched.
        const QString parkKept = QStringLiteral("strong-dormant");
        const QStringList expired{"Parked for 40 days, nothing happened"};
        QTest::newRow("nothing happened") << "2025-02-09T00:00:00Z"
                                          << "" << Signals(Sig()) << "park-expired" << expired;
        // From 1 February 23:00 to 10 February 00:00 is eight days and one hour. A scan that old
        // cannot prove that nothing happened, so the park holds; the other rows use one that is a
        // day old.
        QTest::newRow("scan eight days old") << "2025-02-01T23:00:00Z"
                                             << "" << Signals(Sig()) << parkKept << QStringList{"kept"};
        // Without a scan the quiet is unproven as well, so a missing scan is treated like a stale
        // one.
        QTest::newRow("no scan") << ""
                                 << "" << Signals(Sig()) << parkKept << QStringList{"kept"};
        // The decision date is the dividing line: a commit on 5 January, four days after it, holds
        // the park, while one from December in the next row does not.
        QTest::newRow("commit after the decision")
            << "2025-02-09T00:00:00Z"
            << "2025-01-05T00:00:00Z" << Signals(Sig()) << parkKept << QStringList{"kept"};
        QTest::newRow("commit before the decision")
            << "2025-02-09T00:00:00Z"
            << "2024-12-05T00:00:00Z" << Signals(Sig()) << "park-expired" << expired;
        // The third number of work() is stashes. A single one holds the park, whereas the three
        // unpushed commits in the next row do not.
        QTest::newRow("one stash holds the park")
            << "2025-02-09T00:00:00Z"
            << "" << Signals(Sig().work(0, 0, 1, 0)) << parkKept << QStringList{"kept"};
        QTest::newRow("unpushed commits do not hold it")
            << "2025-02-09T00:00:00Z"
            << "" << Signals(Sig().work(0, 3, 0, 2)) << "park-expired" << expired;
        // An expired park of a foreign repo also gets the treatment of capForeign, so the suffixes
        // pile up as "park-expired+klon+fremd" and the clone's reasons replace the 40 days.
        QTest::newRow("foreign clone passes through the cap")
            << "2025-02-09T00:00:00Z"
            << "" << Signals(Sig().stale(40).work(0, 0, 0, 0).origin(RepoOrigin::Foreign)) << "park-expired+klon+fremd"
            << QStringList{"Only a clone: nothing unpushed, no changes, stashes, secret or database files",
                           "nothing is lost locally", "Someone else’s repo — your decision"};
    }
    void reviewDuePark()
    {
        QFETCH(QString, gitScan);
        QFETCH(QString, lastCommit);
        QFETCH(Signals, signals);
        QFETCH(QString, rule);
        QFETCH(QStringList, reasons);
        const Proposal kept = proposal(Verdict::Park, Confidence::Wahrscheinlich, {"kept"}, "strong-dormant");
        // Turns the empty string into a missing date before the call, so that date() sees just the
        // filled cells.
        const auto scanned = gitScan.isEmpty() ? std::nullopt : PortfolioDecision::date(gitScan);
        const auto commit = lastCommit.isEmpty() ? std::nullopt : PortfolioDecision::date(lastCommit);
        const Proposal out = SteeringEngine::reviewDuePark(kept, decided(Verdict::Park), commit, scanned, std::nullopt,
                                                           signals, test::at("2025-02-10T00:00:00Z"));
        QCOMPARE(out.rule, rule);
        QCOMPARE(out.reasons, reasons);
        // The foreign row is left out because its confidence does not stay at Wahrscheinlich once
        // the cap has run.
        if (rule.startsWith(QLatin1String("park-expired")) && signals.origin != RepoOrigin::Foreign) {
            QCOMPARE(out.verdict, Verdict::Stopp);
            QCOMPARE(out.confidence, Confidence::Wahrscheinlich);
        }
    }

    // The session on 2 January, one day after the decision, is reason enough to hold the park,
    // although the scan is fresh and there is no commit. The whole proposal must come back equal,
    // confidence included.
    void aSessionAfterTheDecisionHoldsThePark()
    {
        const Proposal kept = proposal(Verdict::Park, Confidence::Klar, {"kept"}, "x");
        const Proposal out = SteeringEngine::reviewDuePark(
            kept, decided(Verdict::Park), std::nullopt, test::at("2025-02-09T00:00:00Z"),
            test::at("2025-01-02T00:00:00Z"), Sig(), test::at("2025-02-10T00:00:00Z"));
        QCOMPARE(out, kept);
        // A decision date that cannot be parsed gives no start to count from, so the park is kept
        // rather than expired.
        PortfolioDecision unreadable = decided(Verdict::Park, "soon");
        QCOMPARE(SteeringEngine::reviewDuePark(kept, unreadable, std::nullopt, test::at("2025-02-09T00:00:00Z"),
                                               std::nullopt, Sig(), test::at("2025-02-10T00:00:00Z")),
                 kept);
    }

    // A merge makes no sense into a project that is itself stopped or merged away. The rows cover
    // both cases, with targets written in another case than the row names.
    void mergeTargetsThatGoAwayAreWithdrawn()
    {
        Proposal intoB = proposal(Verdict::Merge, Confidence::Klar, {"Duplicate attempt of b"}, "duplicate");
        intoB.mergeInto = QStringLiteral("b");
        Proposal foreignIntoC = intoB;
        foreignIntoC.mergeInto = QStringLiteral("C");
        foreignIntoC.foreign = true;
        Proposal intoD = intoB;
        intoD.mergeInto = QStringLiteral("d");
        const Proposal cMerges = proposal(Verdict::Merge, Confidence::Klar, {}, "duplicate");
        const Proposal plain = proposal(Verdict::Weiter, Confidence::Klar, {}, "active");
        // B is proposed to continue but decided as Stopp, so the user's decision is what counts
        // for A. The row c has no decision, so there its proposed merge counts for X.
        const std::vector<MergeRow> rows{
            {QStringLiteral("A"), intoB, std::nullopt},           {QStringLiteral("B"), plain, decided(Verdict::Stopp)},
            {QStringLiteral("X"), foreignIntoC, std::nullopt},    {QStringLiteral("c"), cMerges, std::nullopt},
            {QStringLiteral("Y"), intoD, std::nullopt},           {QStringLiteral("D"), plain, std::nullopt},
            {QStringLiteral("d"), plain, decided(Verdict::Stopp)}};
        const auto out = SteeringEngine::resolveMergeTargets(rows);
        QCOMPARE(out.size(), rows.size());
        // With its target stopped, A becomes a stop of its own: the target is cleared, the reason
        // names it as A spelled it, and the confidence is left as it was.
        QCOMPARE(out[0].verdict, Verdict::Stopp);
        QCOMPARE(out[0].mergeInto, std::nullopt);
        QCOMPARE(out[0].reasons.last(), QStringLiteral("b is itself being stopped"));
        QCOMPARE(out[0].rule, QStringLiteral("duplicate+target-gone"));
        QCOMPARE(out[0].confidence, Confidence::Klar);
        QCOMPARE(out[1], plain);
        // The same loss gives park instead of stop because X is foreign.
        QCOMPARE(out[2].verdict, Verdict::Park);
        QCOMPARE(out[2].reasons.last(), QStringLiteral("C is itself being merged"));
        QCOMPARE(out[3], cMerges); // a merge without target stays
        QCOMPARE(out[4], intoD); // the first row named "d" (any case) wins: D continues
    }

    // The four numbers of RepoOpenWork are open pull requests, issues from others, issues not
    // read, and stars. An empty optional means that the open work is not known.
    void openWorkWeighsStopProposals_data()
    {
        QTest::addColumn<Proposal>("in");
        QTest::addColumn<std::optional<RepoOpenWork>>("work");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<int>("confidence");
        QTest::addColumn<QString>("rule");

        const Proposal stop = proposal(Verdict::Stopp, Confidence::Wahrscheinlich, {"Quiet for 200 days"}, "cold");
        // Differs from stop in the foreign mark alone, so differing results in the table come from
        // that mark.
        Proposal foreignStop = stop;
        foreignStop.foreign = true;
        // Somebody is waiting, so the confidence moves from 1 to 2 while the verdict remains a
        // stop. Zero counts are left out of the reasons.
        QTest::newRow("two pull requests")
            << stop << std::optional(RepoOpenWork{2, 0, 0, 0})
            << QStringList{"Quiet for 200 days", "2 open pull requests — your decision"} << 2 << "cold+open-work";
        // Each count gets its own reason, and just the last one carries "— your decision".
        QTest::newRow("everything waiting")
            << stop << std::optional(RepoOpenWork{1, 3, 2, 12})
            << QStringList{"Quiet for 200 days", "1 open pull request", "3 open issues from others",
                           "2 open issues not read", "12 stars — your decision"}
            << 2 << "cold+open-work";
        // Even one star counts as open work. The text lacks "— your decision" for a foreign
        // project.
        QTest::newRow("foreign, stars only") << foreignStop << std::optional(RepoOpenWork{0, 0, 0, 1})
                                             << QStringList{"Quiet for 200 days", "1 star"} << 2 << "cold+open-work";
        // A known zero is told as a reason of its own and leaves the confidence and the rule
        // alone; a foreign project, in the next row, is not even given the reason.
        QTest::newRow("nobody waiting") << stop << std::optional(RepoOpenWork{})
                                        << QStringList{"Quiet for 200 days", "Nobody waiting on GitHub"} << 1 << "cold";
        QTest::newRow("foreign, nobody waiting")
            << foreignStop << std::optional(RepoOpenWork{}) << QStringList{"Quiet for 200 days"} << 1 << "cold";
        // Unknown is not the same as nobody waiting: no reason is added, since nothing was
        // learned.
        QTest::newRow("unknown open work")
            << stop << std::optional<RepoOpenWork>() << QStringList{"Quiet for 200 days"} << 1 << "cold";
        // Five pull requests change nothing here, as the step weighs stop proposals and passes a
        // park through.
        QTest::newRow("park untouched") << proposal(Verdict::Park, Confidence::Wahrscheinlich, {"Quiet for 200 days"},
                                                    "cold")
                                        << std::optional(RepoOpenWork{5, 0, 0, 0}) << QStringList{"Quiet for 200 days"}
                                        << 1 << "cold";
    }
    void openWorkWeighsStopProposals()
    {
        QFETCH(Proposal, in);
        QFETCH(std::optional<RepoOpenWork>, work);
        QFETCH(QStringList, reasons);
        QFETCH(int, confidence);
        QFETCH(QString, rule);
        const Proposal out = SteeringEngine::weighOpenWork(in, work);
        QCOMPARE(out.reasons, reasons);
        // Compared as a number, to match the int column; 1 is the Wahrscheinlich that the inputs
        // carry.
        QCOMPARE(int(out.confidence), confidence);
        QCOMPARE(out.rule, rule);
        // Open work may weaken a stop but must not turn it into another verdict.
        QCOMPARE(out.verdict, in.verdict);
    }

    // Projects already decided as Weiter use up the limit first. What is left goes to undecided
    // clear continues, favourites first and then the smaller third value; the rest drop to
    // Wahrscheinlich but stay continues.
    void clearContinuesAreCappedAtTheLimit()
    {
        const Proposal clear = proposal(Verdict::Weiter, Confidence::Klar, {"Last worked on 1 days ago"}, "active");
        const Proposal favourite = proposal(Verdict::Weiter, Confidence::Klar, {"You gave it 5 Brummholts"},
                                            "favorite");
        // Five decided rows leave 7 - 5 = 2 places. The favourite takes one despite its 50, and
        // the row with 2 takes the other, so the rows with 9 and with no value are capped. The
        // numbers at the line ends are the row indexes checked below.
        std::vector<ContinueRow> rows;
        for (int i = 0; i < 5; ++i)
            rows.push_back({clear, decided(Verdict::Weiter), 1});
        rows.push_back({clear, std::nullopt, 9}); // 5
        rows.push_back({clear, std::nullopt, std::nullopt}); // 6
        rows.push_back({favourite, std::nullopt, 50}); // 7
        rows.push_back({clear, std::nullopt, 2}); // 8
        const auto out = SteeringEngine::capClearContinue(rows, 7);
        QCOMPARE(out.size(), rows.size());
        // The result keeps the order of the input, so a row is found again by its index.
        QCOMPARE(out[7], favourite);
        QCOMPARE(out[8], clear);
        for (size_t capped : {size_t(5), size_t(6)}) {
            QCOMPARE(out[capped].confidence, Confidence::Wahrscheinlich);
            QCOMPARE(out[capped].verdict, Verdict::Weiter);
            QCOMPARE(out[capped].rule, QStringLiteral("active+over-limit"));
            QCOMPARE(out[capped].reasons.last(), QStringLiteral("More clear candidates than your limit of 7"));
        }
        // Four more decisions make nine against a limit of 7. No place is left, and even the
        // favourite is capped, although the new rows stand after it.
        for (int i = 0; i < 4; ++i)
            rows.push_back({clear, decided(Verdict::Weiter), 1});
        const auto full = SteeringEngine::capClearContinue(rows, 7);
        QCOMPARE(full[7].rule, QStringLiteral("favorite+over-limit"));
        QCOMPARE(full[8].confidence, Confidence::Wahrscheinlich);
    }

    void nameStem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        // The stem is lower case, without separators and without the version, so different
        // spellings of a name meet in one family.
        QTest::newRow("version") << "My-App_v2"
                                 << "myapp";
        QTest::newRow("date with dashes") << "Notes 2024-03-01"
                                          << "notes";
        QTest::newRow("packed date") << "Tool-20240102"
                                     << "tool";
        // A name that is nothing but a version leaves an empty stem.
        QTest::newRow("only a version") << "v2"
                                        << "";
        QTest::newRow("number") << "atlas_3"
                                << "atlas";
        // Version and date both come off when they follow one another, here first the date at the
        // end and then "v2".
        QTest::newRow("each suffix once") << "site-v2-2024-01-01"
                                          << "site";
    }
    void nameStem()
    {
        QFETCH(QString, name);
        QFETCH(QString, stem);
        QCOMPARE(SteeringEngine::nameStem(name), stem);
    }

    // The smallest first number wins a family, here Tool-2024-01-02 with 3 against 10. A missing
    // one loses, even though tool_v3 has the largest second number, 90.
    void nameFamiliesPointAtTheMostRecentMember()
    {
        const auto targets = duplicateTargets({{QStringLiteral("tool"), 10, 5},
                                               {QStringLiteral("Tool-2024-01-02"), 3, 1},
                                               {QStringLiteral("tool_v3"), std::nullopt, 90},
                                               {QStringLiteral("abc"), 1, 1},
                                               {QStringLiteral("abc-2"), 2, 1}});
        // Two entries are those of tool and tool_v3. The winner has no entry, as it would point at
        // itself, and neither abc nor abc-2 gets one.
        QCOMPARE(targets.size(), 2);
        QCOMPARE(targets.value(QStringLiteral("tool")), QStringLiteral("Tool-2024-01-02"));
        QCOMPARE(targets.value(QStringLiteral("tool_v3")), QStringLiteral("Tool-2024-01-02"));
        // With 4 for all three, the larger second number decides, so 9 beats 2. Between the two
        // equal rows atlas-2 wins, which comes first both in the list and by name.
        const auto ties = duplicateTargets(
            {{QStringLiteral("atlas-1"), 4, 2}, {QStringLiteral("atlas-2"), 4, 9}, {QStringLiteral("atlas-3"), 4, 9}});
        QCOMPARE(ties.value(QStringLiteral("atlas-1")), QStringLiteral("atlas-2"));
        QCOMPARE(ties.value(QStringLiteral("atlas-3")), QStringLiteral("atlas-2"));
        QVERIFY(!ties.contains(QStringLiteral("atlas-2")));
    }

    // Unlike in weighOpenWork, not knowing is itself a reason to hold here, since a failed
    // question may hide people who wait.
    void holdReasons()
    {
        QCOMPARE(RepoOpenWork::holdReason(std::nullopt), QStringLiteral("couldn’t ask GitHub what’s open"));
        // Stars alone, even 40 of them, do not hold anything; nobody is waiting for an answer.
        QCOMPARE(RepoOpenWork::holdReason(RepoOpenWork{0, 0, 0, 40}), std::nullopt);
        // The zero for issues from others is skipped, and the 4 stars are left out of the text.
        QCOMPARE(RepoOpenWork::holdReason(RepoOpenWork{1, 0, 10, 4}),
                 QStringLiteral("1 open pull request, 10 open issues not read"));
    }
};

TAVRIN_TEST(SteeringPostStepsTest)
#include "SteeringPostStepsTest.moc"
