/*
 * Pins what proposeOwn answers for a given set of signals: rule, verdict, confidence, reasons and
 * merge target, down to the exact wording. The rows are written with Sig, and the body runs once
 * for each of them. The remaining tests cover two time-dependent helpers, liveStaleDays and
 * LocalWork::from, and the wording of LocalWork's summary. Those helpers get "now" as an argument,
 * so ages come out the same on any day the tests run.
 */
#include "Tavrin/Steering/SteeringEngine.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/Tavrin/Steering/SignalsBuilder.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::SteeringEngine;
using tavrin::test::Sig;

class SteeringEngineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void proposeOwnRules_data()
    {
        QTest::addColumn<Signals>("signals");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<int>("confidence");
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QString>("mergeInto");

        // Must match the numeric order of the Confidence enumerators, because the body compares
        // int(p.confidence) with these. Inserting or moving an enumerator there shifts the
        // expected numbers.
        const int klar = 0, likely = 1, open = 2;
        // Projects without a git scan.
        QTest::newRow("unscanned favourite") << Signals(Sig().favorite(5)) << "favorite"
                                             << "weiter" << klar << QStringList{"You gave it 5 Brummholts"} << "";
        // GitHub is the only evidence here, so the confidence stops at likely and the second
        // reason names the missing scan.
        QTest::newRow("unscanned github push 3 days")
            << Signals(Sig().push(3)) << "active-github"
            << "weiter" << likely << QStringList{"GitHub push 3 days ago", "no local scan yet"} << "";
        // A commit count without stale days is not taken for a local scan: the answer still says
        // there is none.
        QTest::newRow("unscanned github push today")
            << Signals(Sig().push(0).commits(4)) << "active-github"
            << "weiter" << likely << QStringList{"GitHub push today", "no local scan yet"} << "";
        QTest::newRow("unscanned push yesterday")
            << Signals(Sig().push(1)) << "active-github"
            << "weiter" << likely << QStringList{"GitHub push yesterday", "no local scan yet"} << "";
        // The session from yesterday decides, not the push from 30 days ago, so the rule is
        // "active" and GitHub is not mentioned.
        QTest::newRow("unscanned session yesterday")
            << Signals(Sig().session(1).push(30)) << "active"
            << "weiter" << likely << QStringList{"Claude session yesterday", "no commit yet"} << "";
        QTest::newRow("unscanned session today")
            << Signals(Sig().session(0)) << "active"
            << "weiter" << likely << QStringList{"Claude session today", "no commit yet"} << "";
        QTest::newRow("unscanned session days ago")
            << Signals(Sig().session(4)) << "active"
            << "weiter" << likely << QStringList{"Claude session 4 days ago", "no commit yet"} << "";
        // Stale days without a commit count are not enough either. The rows under "Scanned
        // projects" give both and reach the scanned rules without calling scanned().
        QTest::newRow("unscanned nothing")
            << Signals(Sig().stale(4)) << "unscanned"
            << "park" << open << QStringList{"No git scan yet — scan first, then decide"} << "";
        // The scan flag alone, with neither stale days nor commits, means git looked and found no
        // commit.
        QTest::newRow("scanned, no commit: empty")
            << Signals(Sig().scanned()) << "empty-repo"
            << "park" << open << QStringList{"Empty repository — no commit yet"} << "";
        // gitScanned is set here too, so the unreadable case must win over the empty one;
        // otherwise a permission problem would be reported as an empty repository.
        QTest::newRow("scanned, git cannot read it")
            << Signals(Sig().unreadable()) << "unreadable"
            << "park" << open
            << QStringList{"Git cannot read this repository — check its owner, permissions and .git folder"} << "";
        // Recent work outranks emptiness: the same scanned repository without the session would be
        // "empty-repo".
        QTest::newRow("scanned, session in an empty one")
            << Signals(Sig().scanned().session(3)) << "active"
            << "weiter" << likely << QStringList{"Claude session 3 days ago", "no commit yet"} << "";
        // Scanned projects.
        QTest::newRow("favourite recent") << Signals(Sig().stale(100).commits(9).favorite(4)) << "favorite"
                                          << "weiter" << klar << QStringList{"You gave it 4 Brummholts"} << "";
        // Same mark as the row above, but 200 quiet days instead of 100. The verdict stays weiter,
        // while the confidence falls from clear to open and the second reason asks the user.
        QTest::newRow("favourite stale") << Signals(Sig().stale(200).commits(9).favorite(4)) << "favorite-stale"
                                         << "weiter" << open
                                         << QStringList{"You gave it 4 Brummholts",
                                                        "but untouched for 200 days — does that still hold?"}
                                         << "";
        // Mark 3 falls through to the general rules. Gem 60 then sits between the groups: gem 50
        // at 200 days is "cold-weak", and gem 66 counts as strong further down.
        QTest::newRow("mark 3 is no favourite") << Signals(Sig().stale(200).commits(9).favorite(3).gem(60)) << "unclear"
                                                << "park" << open << QStringList{"Quiet for 200 days", "Gem 60"} << "";
        // The latest sign of work counts: the smaller of 40 local days and 2 push days is 2. The
        // second reason explains why that differs from the local quiet.
        QTest::newRow("active through github push")
            << Signals(Sig().stale(40).commits(30).push(2)) << "active"
            << "weiter" << klar
            << QStringList{"Last worked on 2 days ago", "GitHub push 2 days ago, quiet locally for 40 days"} << "";
        // Again the smaller number wins, 5 instead of 40, but a session alone proves no commit, so
        // the confidence is only likely.
        QTest::newRow("active through session only")
            << Signals(Sig().stale(40).commits(30).session(5)) << "active"
            << "weiter" << likely << QStringList{"Last worked on 5 days ago", "Claude session, no commit yet"} << "";
        QTest::newRow("worked on today") << Signals(Sig().stale(0).commits(30)) << "active"
                                         << "weiter" << klar << QStringList{"Last worked on today"} << "";
        QTest::newRow("worked on yesterday, pushed a day before")
            << Signals(Sig().stale(2).commits(30).push(1)) << "active"
            << "weiter" << klar
            << QStringList{"Last worked on yesterday", "GitHub push yesterday, quiet locally for 2 days"} << "";
        // Covers the singular "1 day" and a push of 0 days worded as "today".
        QTest::newRow("quiet locally for one day")
            << Signals(Sig().stale(1).commits(30).push(0)) << "active"
            << "weiter" << klar << QStringList{"Last worked on today", "GitHub push today, quiet locally for 1 day"}
            << "";
        // The session gives the 3 days, so the older push is not mentioned. It still counts as
        // evidence: the confidence is clear here, but only likely in the row with a session and no
        // push.
        QTest::newRow("session newer than push: no github note")
            << Signals(Sig().stale(40).commits(30).push(10).session(3)) << "active"
            << "weiter" << klar << QStringList{"Last worked on 3 days ago"} << "";
        QTest::newRow("duplicate") << Signals(Sig().stale(50).commits(30).duplicateOf("Atlas")) << "duplicate"
                                   << "merge" << klar << QStringList{"Duplicate attempt of Atlas"} << "Atlas";
        // A shared name is only a hint, so this merge is open, while a stated duplicate is clear.
        QTest::newRow("name family") << Signals(Sig().stale(50).commits(30).family("tool-v2")) << "name-family"
                                     << "merge" << open
                                     << QStringList{"Same name as tool-v2 — probably an earlier attempt"} << "tool-v2";
        // Progress 10 still counts as hardly any substance; the row with 16 leaves this rule. The
        // next row shows that a missing progress value does not save a project either.
        QTest::newRow("empty one commit")
            << Signals(Sig().stale(70).commits(1).progress(10)) << "empty"
            << "stopp" << klar << QStringList{"Only 1 commit", "hardly any substance", "quiet for 70 days"} << "";
        QTest::newRow("empty two commits")
            << Signals(Sig().stale(70).commits(2)) << "empty"
            << "stopp" << klar << QStringList{"Only 2 commits", "hardly any substance", "quiet for 70 days"} << "";
        // Two commits and 70 quiet days as above, but 16% progress takes it out of "empty". The
        // verdict is still stopp, now merely open.
        QTest::newRow("progress 16 is substance")
            << Signals(Sig().stale(70).commits(2).progress(16)) << "unclear"
            << "stopp" << open << QStringList{"Quiet for 70 days", "16% done"} << "";
        // A missing relevance reason is replaced by a general phrase, so the sentence never ends
        // at the colon.
        QTest::newRow("obsolete without reason")
            << Signals(Sig().stale(30).commits(30).obsolete(std::nullopt)) << "obsolete"
            << "stopp" << likely << QStringList{"Idea obsolete: the premise no longer holds"} << "";
        QTest::newRow("obsolete with reason")
            << Signals(Sig().stale(30).commits(30).obsolete(QStringLiteral("a rival shipped"))) << "obsolete"
            << "stopp" << likely << QStringList{"Idea obsolete: a rival shipped"} << "";
        QTest::newRow("resonance merge") << Signals(Sig().stale(30).commits(30).mergeCandidate("Core"))
                                         << "resonance-merge"
                                         << "merge" << likely << QStringList{"Belongs in Core per the resonances"}
                                         << "Core";
        // Gem and impact are both set, and the reason quotes the gem. Impact is quoted in "strong
        // near done", where no gem is given.
        QTest::newRow("cold weak") << Signals(Sig().stale(200).commits(30).gem(50).impact(60)) << "cold-weak"
                                   << "stopp" << likely << QStringList{"Quiet for 200 days", "Gem 50"} << "";
        // A session 30 days old is too old to count as work, so the text still says 100 quiet
        // days. Gem 40 is weak enough for this rule at 100 days, while gem 50 in the next row is
        // still unclear at 120.
        QTest::newRow("cold weak despite a recent session")
            << Signals(Sig().stale(100).commits(30).gem(40).session(30)) << "cold-weak"
            << "stopp" << likely << QStringList{"Quiet for 100 days", "Gem 40"} << "";
        QTest::newRow("gem 50 at 120 days is unclear")
            << Signals(Sig().stale(120).commits(30).gem(50)) << "unclear"
            << "stopp" << open << QStringList{"Quiet for 120 days", "Gem 50"} << "";
        // Gem 80 would make a strong idea, but at 45 days the project is not quiet enough for the
        // strong rules.
        QTest::newRow("recent") << Signals(Sig().stale(45).commits(30).gem(80)) << "recent"
                                << "weiter" << likely << QStringList{"Last worked on 45 days ago"} << "";
        QTest::newRow("unclear gem 60") << Signals(Sig().stale(100).commits(30).gem(60)) << "unclear"
                                        << "park" << open << QStringList{"Quiet for 100 days", "Gem 60"} << "";
        // Within "unclear" the score picks the verdict: gem 60 parks, while gem 50 or no rating at
        // all means stopp.
        QTest::newRow("unclear unrated") << Signals(Sig().stale(100).commits(30)) << "unclear"
                                         << "stopp" << open << QStringList{"Quiet for 100 days"} << "";
        // The three strong rows differ by age and progress: 90 days at 80% done is worth
        // finishing, 200 days leads to stopp, and 100 days at 40% is parked.
        QTest::newRow("strong near done")
            << Signals(Sig().stale(90).commits(30).impact(80).progress(80)) << "strong-near-done"
            << "weiter" << open
            << QStringList{"Strong idea (Impact 80), 80% done", "quiet for 90 days — finish or let go?"} << "";
        QTest::newRow("strong cold") << Signals(Sig().stale(200).commits(30).gem(70)) << "strong-cold"
                                     << "stopp" << likely
                                     << QStringList{"Strong idea (Gem 70), but untouched for 200 days"} << "";
        QTest::newRow("strong dormant") << Signals(Sig().stale(100).commits(30).gem(66).progress(40))
                                        << "strong-dormant"
                                        << "park" << likely
                                        << QStringList{"Strong idea (Gem 66)", "quiet for 100 days", "40% done"} << "";
    }
    void proposeOwnRules()
    {
        QFETCH(Signals, signals);
        QFETCH(QString, rule);
        QFETCH(QString, verdict);
        QFETCH(int, confidence);
        QFETCH(QStringList, reasons);
        QFETCH(QString, mergeInto);
        const Proposal p = proposeOwn(signals);
        // Compared first because QCOMPARE leaves the test at the first mismatch, and the rule name
        // tells most about which branch was taken.
        QCOMPARE(p.rule, rule);
        QCOMPARE(enumToString(p.verdict), verdict);
        QCOMPARE(int(p.confidence), confidence);
        QCOMPARE(p.reasons, reasons);
        QCOMPARE(p.mergeInto.value_or(QString()), mergeInto);
        // No row sets an origin or a fork, so the foreign flag has to stay off throughout.
        QVERIFY(!p.foreign);
    }

    void liveStaleDaysReadsOnlyWholeSeconds_data()
    {
        QTest::addColumn<QString>("commit");
        QTest::addColumn<int>("expected");
        QTest::newRow("ten days") << "2025-03-01T12:00:00Z" << 10;
        // Days are rounded down: 9 days, 23:59:59 counts as 9.
        QTest::newRow("a second short of ten") << "2025-03-01T12:00:01Z" << 9;
        // Clamped to 0, not -21, and the stored 77 is not used because the stamp itself is
        // readable.
        QTest::newRow("future commit") << "2025-04-01T12:00:00Z" << 0;
        // The stamp is a valid time, but its fraction is not accepted, so the stored 77 stays;
        // calculating would have given 9.
        QTest::newRow("fractional seconds keep the stored") << "2025-03-01T12:00:00.250Z" << 77;
        QTest::newRow("garbage keeps the stored") << "yesterday" << 77;
    }
    void liveStaleDaysReadsOnlyWholeSeconds()
    {
        QFETCH(QString, commit);
        QFETCH(int, expected);
        QCOMPARE(liveStaleDays(commit, 77, test::at("2025-03-11T12:00:00Z")), std::optional<qint64>(expected));
        // Does not depend on the row: with neither a commit nor a stored value there is nothing to
        // report, which must not turn into 0.
        QCOMPARE(liveStaleDays(std::nullopt, std::nullopt, test::at("2025-03-11T12:00:00Z")), std::nullopt);
    }

    void localWorkNeedsARecentScanAndAllCounts_data()
    {
        QTest::addColumn<QString>("scannedAt");
        QTest::addColumn<bool>("allCounts");
        QTest::addColumn<bool>("present");
        QTest::newRow("six days old") << "2025-03-05T12:00:00Z" << true << true;
        // The limit is inclusive: exactly 7 days still counts, and the next row with 8 does not.
        QTest::newRow("exactly seven days") << "2025-03-04T12:00:00Z" << true << true;
        QTest::newRow("eight days old") << "2025-03-03T12:00:00Z" << true << false;
        // Nine days ahead of "now" is treated as recent, not rejected.
        QTest::newRow("stamp in the future") << "2025-03-20T12:00:00Z" << true << true;
        QTest::newRow("a count missing") << "2025-03-10T12:00:00Z" << false << false;
        // Less than a day old and complete, yet absent, because a stamp with a fraction is not
        // read.
        QTest::newRow("fractional stamp") << "2025-03-10T12:00:00.5Z" << true << false;
    }
    void localWorkNeedsARecentScanAndAllCounts()
    {
        QFETCH(QString, scannedAt);
        QFETCH(bool, allCounts);
        QFETCH(bool, present);
        GitSummary git;
        git.uncommittedFilesCount = 0;
        git.unpushedCommits = 0;
        git.stashCount = 0;
        // Left unset otherwise, so one unknown count makes the whole result absent instead of
        // passing for zero.
        if (allCounts)
            git.localSecretFiles = 0;
        const auto work = LocalWork::from(git, scannedAt, test::at("2025-03-11T12:00:00Z"));
        QCOMPARE(work.has_value(), present);
        // Present but empty means the scan found nothing to report; absent means nothing is known.
        // The two must stay apart.
        if (work) {
            QVERIFY(work->isEmpty());
            QVERIFY(work->summary().isEmpty());
        }
    }

    void localWorkSummary()
    {
        // The fields start with uncommitted, but the summary starts with unpushed, so {1, 2, ...}
        // reads "2 unpushed commits", then "1 changed file".
        QCOMPARE((LocalWork{1, 2, 1, 3}.summary()),
                 (QStringList{"2 unpushed commits", "1 changed file", "1 stash", "3 local secret or database files"}));
        // Swaps one and many against the case above, so both together cover singular and plural of
        // all four phrases.
        QCOMPARE((LocalWork{2, 1, 2, 1}.summary()),
                 (QStringList{"1 unpushed commit", "2 changed files", "2 stashes", "1 local secret or database file"}));
    }
};

TAVRIN_TEST(SteeringEngineTest)
#include "SteeringEngineTest.moc"
