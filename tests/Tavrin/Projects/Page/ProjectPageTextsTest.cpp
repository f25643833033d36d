/*
 * Checks, table by table, the sentences and button choices that ProjectPageTexts derives from
 * project rows, steering rows and reports. Qt Test pairs each `_data` slot with the slot of the
 * same name: the first declares typed columns and fills rows, the second runs once per row and
 * fetches the columns by name, so column names, types and order must agree in both. Inputs are
 * built in memory by the helpers below and the page fixtures, and everything relative to the
 * present is measured from one fixed instant.
 */
#include "Tavrin/Projects/ProjectPageTexts.h"
#include "tests/Tavrin/Projects/Page/PageFixtures.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;
using First = ProjectPageTexts::PickUp::FirstButton;

namespace {

// Fixed so that relative wording stays stable: seen from noon on March 10, a commit at noon on
// March 9 reads "yesterday", one at noon on March 7 "3 days ago", and a session at 11:00 the same
// day "1 hour ago".
const QDateTime pageNow = pageTime(QStringLiteral("2025-03-10T12:00:00Z"));

// -1: no decision.
SteeringItem pageItem(int verdict, std::optional<QString> reviewAt = {}, bool frozen = false,
                      std::optional<QString> since = {})
{
    SteeringItem item;
    // The id is new on each call while name and path are constant, so two items from this helper
    // agree by path but not by id. The Focus rows of `workLine_data` depend on that.
    item.id = QUuid::createUuid();
    item.name = QStringLiteral("harbor");
    item.path = QStringLiteral("/work/projects/harbor");
    // The verdict travels as an int because the test columns do. With a negative one the decision
    // stays unset and `reviewAt` is dropped, so a review date has an effect only together with a
    // verdict.
    if (verdict >= 0)
        item.decision = decision(Verdict(verdict), PortfolioDecision::Source::User, std::move(reviewAt));
    item.frozen = frozen;
    item.inProgressSince = std::move(since);
    return item;
}

// A record with a deep analysis stamped at `analysed` and a last commit at `committed`.
FolderCache analysedFolder(const QString& analysed, const QString& committed, bool deepReport = true)
{
    // `pageFolder` marks the record as a git repository before this lambda runs, so only the
    // report, the deep stamp and the commit date are left to set here.
    return pageFolder(QStringLiteral("harbor"), [=](WibbeltData& d) {
        ReEntryReport report = fullPageReport();
        // Takes out the three deep sections but leaves the deep stamp set below, which gives a
        // record that has a stamp and yet no deep report.
        if (!deepReport) {
            report.roadmap.reset();
            report.threads.reset();
            report.architecture.reset();
        }
        d.report = report;
        d.scan = ScanStatus{};
        d.scan->deep = ScanStamp{analysed, std::nullopt, std::nullopt};
        // An empty argument leaves the commit date unset instead of storing an empty text, so "no
        // date" and "unreadable date" remain separate cases.
        if (!committed.isEmpty())
            d.git.lastCommitDate = committed;
    });
}

} // namespace

// `QTest::addColumn` and `QFETCH` carry values through Qt's meta-type system, which has to know
// these types. The macro specialises a Qt template, so it belongs at global scope and ahead of the
// first use in the class below.
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(ProjectPageTexts::PickUp)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(FolderCache)
Q_DECLARE_METATYPE(ReEntryReport)

class ProjectPageTextsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whenLine_data()
    {
        QTest::addColumn<QStringList>("tools");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("reviewAt");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("expected");
        const QStringList claude{QStringLiteral("Claude")};
        QTest::newRow("session without decision")
            << claude << -1 << QString() << QString() << QStringLiteral("Claude open · no verdict yet");
        // Continue contributes no verdict word, so the age of the last commit follows the list of
        // open tools directly.
        QTest::newRow("continue has no word")
            << QStringList{QStringLiteral("Claude"), QStringLiteral("Codex")} << int(Verdict::Weiter) << QString()
            << QStringLiteral("2025-03-09T12:00:00Z") << QStringLiteral("Claude, Codex open · last commit yesterday");
        QTest::newRow("parked") << claude << int(Verdict::Park) << QString() << QString()
                                << QStringLiteral("Claude open · parked");
        QTest::newRow("stopped") << claude << int(Verdict::Stopp) << QString() << QString()
                                 << QStringLiteral("Claude open · stopped");
        QTest::newRow("merge") << claude << int(Verdict::Merge) << QString() << QString()
                               << QStringLiteral("Claude open · marked to merge");
        // The review date of March 1 lies before the fixed now of March 10, so the park is due and
        // the text equals that of the first row, which has no decision at all.
        QTest::newRow("a due park counts as none")
            << claude << int(Verdict::Park) << QStringLiteral("2025-03-01T00:00:00Z") << QString()
            << QStringLiteral("Claude open · no verdict yet");
        // The verdict word belongs to an open session. The same Park that reads "parked" beside
        // Claude above is silent here, and only the commit's age remains.
        QTest::newRow("no session, no verdict word")
            << QStringList() << int(Verdict::Park) << QString() << QStringLiteral("2025-03-07T12:00:00Z")
            << QStringLiteral("last commit 3 days ago");
        QTest::newRow("nothing known") << QStringList() << -1 << QString() << QString()
                                       << QStringLiteral("No Git scan yet");
        // "soon" does reach the record, since it is not empty, but it yields no time. The result
        // is the same as with no date, not an error or a partial sentence.
        QTest::newRow("unreadable commit date")
            << QStringList() << -1 << QString() << QStringLiteral("soon") << QStringLiteral("No Git scan yet");
    }
    void whenLine()
    {
        QFETCH(QStringList, tools);
        QFETCH(int, verdict);
        QFETCH(QString, reviewAt);
        QFETCH(QString, commit);
        QFETCH(QString, expected);
        // The lambda is passed even when there is no commit, so "nothing known" tests a repository
        // record without a commit date, not a row without a record.
        const FolderCache row = pageFolder(QStringLiteral("harbor"), [&](WibbeltData& d) {
            if (!commit.isEmpty())
                d.git.lastCommitDate = commit;
        });
        // The table writes "no review date" as an empty string; it has to become an absent
        // optional here, or the decision would carry an empty date.
        const SteeringItem item = pageItem(verdict, reviewAt.isEmpty() ? std::nullopt : std::optional(reviewAt));
        QCOMPARE(ProjectPageTexts::whenLine(tools, item, ProjectPageTexts::lastCommit(&row), pageNow), expected);
    }

    // Focus counts for the exact path of a project In Progress.
    void workLine_data()
    {
        QTest::addColumn<int>("verdict");
        QTest::addColumn<bool>("frozen");
        QTest::addColumn<QString>("since");
        QTest::addColumn<QStringList>("focus");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("active");
        const int weiter = int(Verdict::Weiter);
        const QString since = QStringLiteral("2025-03-05T10:00:00Z");
        // Taken from the helper so that it matches, character for character, the path of the item
        // that `workLine` builds later. The variants with a slash or upper case then differ in
        // exactly one respect.
        const QString path = pageItem(weiter).path;
        const QStringList others{QStringLiteral("/work/projects/lighthouse")};
        QTest::newRow("in progress") << weiter << false << since << others << true << QStringLiteral("hammer.fill")
                                     << QStringLiteral("In progress since Mar 5, 2025") << true;
        QTest::newRow("in focus") << weiter << false << since << QStringList{others.front(), path} << true
                                  << QStringLiteral("scope") << QStringLiteral("Focus · in progress since Mar 5, 2025")
                                  << true;
        // The stamp's presence decides whether the project is in progress; its readability decides
        // only whether a date is shown. "lately" therefore keeps the Focus symbol and the active
        // state and loses just "since ...".
        QTest::newRow("in focus, unreadable since")
            << weiter << false << QStringLiteral("lately") << QStringList{path} << true << QStringLiteral("scope")
            << QStringLiteral("Focus · in progress") << true;
        QTest::newRow("the path with a trailing slash is another")
            << weiter << false << since << QStringList{path + u'/'} << true << QStringLiteral("hammer.fill")
            << QStringLiteral("In progress since Mar 5, 2025") << true;
        QTest::newRow("the path in other letter case is another")
            << weiter << false << since << QStringList{path.toUpper()} << true << QStringLiteral("hammer.fill")
            << QStringLiteral("In progress since Mar 5, 2025") << true;
        // Being in the Focus list is not enough: without a stamp the line is idle. It is still
        // shown, because the project is decided Continue and not frozen.
        QTest::newRow("in the Focus list but not in progress")
            << weiter << false << QString() << QStringList{path} << true << QStringLiteral("hammer")
            << QStringLiteral("Not in progress right now") << false;
        QTest::newRow("unreadable since") << weiter << false << QStringLiteral("lately") << QStringList() << true
                                          << QStringLiteral("hammer.fill") << QStringLiteral("In progress") << true;
        // Freezing overrides both the stamp and the Focus entry. The symbol and text columns still
        // matter, because `workLine` is called for hidden lines too and must then give the idle
        // form.
        QTest::newRow("frozen continue hides it")
            << weiter << true << since << QStringList{path} << false << QStringLiteral("hammer")
            << QStringLiteral("Not in progress right now") << false;
        QTest::newRow("park hides it") << int(Verdict::Park) << false << since << QStringList{path} << false
                                       << QStringLiteral("hammer") << QStringLiteral("Not in progress right now")
                                       << false;
    }
    void workLine()
    {
        QFETCH(int, verdict);
        QFETCH(bool, frozen);
        QFETCH(QString, since);
        QFETCH(QStringList, focus);
        QFETCH(bool, shown);
        QFETCH(QString, symbol);
        QFETCH(QString, text);
        QFETCH(bool, active);
        // No review date is passed, so no verdict in this table can fall due and change the
        // outcome.
        const SteeringItem item = pageItem(verdict, std::nullopt, frozen,
                                           since.isEmpty() ? std::nullopt : std::optional(since));
        QCOMPARE(ProjectPageTexts::showsWorkLine(item, pageNow), shown);
        const ProjectPageTexts::WorkLine line = ProjectPageTexts::workLine(item, focus, pageNow);
        QCOMPARE(line.symbol, symbol);
        QCOMPARE(line.text, text);
        QCOMPARE(line.active, active);
    }

    // The expected value is the time of the analysis when a later commit has overtaken it, and
    // nothing otherwise. Callers thus get the date for the note along with the answer.
    void analysisOutdated_data()
    {
        QTest::addColumn<FolderCache>("folder");
        QTest::addColumn<std::optional<QDateTime>>("expected");
        const QString stamp = QStringLiteral("2025-03-01T10:00:00Z");
        QTest::newRow("a commit one second later")
            << analysedFolder(stamp, QStringLiteral("2025-03-01T10:00:01Z")) << std::optional(pageTime(stamp));
        // The commit time carries milliseconds and must still be readable. What comes back is the
        // analysis stamp, not the commit time.
        QTest::newRow("fractional commit time")
            << analysedFolder(stamp, QStringLiteral("2025-03-02T10:00:00.250Z")) << std::optional(pageTime(stamp));
        // The comparison is strict: equal instants count as current, while the one second of
        // difference in the first row is enough to be outdated.
        QTest::newRow("same instant is current") << analysedFolder(stamp, stamp) << std::optional<QDateTime>();
        QTest::newRow("commit before the analysis")
            << analysedFolder(stamp, QStringLiteral("2025-02-01T10:00:00Z")) << std::optional<QDateTime>();
        QTest::newRow("no commit date") << analysedFolder(stamp, QString()) << std::optional<QDateTime>();
        QTest::newRow("unreadable stamp")
            << analysedFolder(QStringLiteral("March"), QStringLiteral("2025-03-02T10:00:00Z"))
            << std::optional<QDateTime>();
        // The commit is a day newer than the stamp, so the dates alone would say outdated; the
        // missing deep sections are what makes the result empty.
        QTest::newRow("tier not deep") << analysedFolder(stamp, QStringLiteral("2025-03-02T10:00:00Z"), false)
                                       << std::optional<QDateTime>();
        QTest::newRow("no record") << pageFolder(QStringLiteral("bare")) << std::optional<QDateTime>();
    }
    void analysisOutdated()
    {
        QFETCH(FolderCache, folder);
        QFETCH(std::optional<QDateTime>, expected);
        QCOMPARE(ProjectPageTexts::analysisOutdated(&folder), expected);
    }

    // The rows fix an order of preference: action and why, joined by a blank line, then the
    // vision, then the report's note.
    void reEntryText_data()
    {
        QTest::addColumn<ReEntryReport>("report");
        QTest::addColumn<std::optional<QString>>("expected");
        ReEntryReport both;
        both.reEntryAction = QStringLiteral("Ship it");
        both.reEntryWhy = QStringLiteral("Users wait");
        both.vision = QStringLiteral("v");
        QTest::newRow("action and why") << both << std::optional(QStringLiteral("Ship it\n\nUsers wait"));
        ReEntryReport why;
        why.reEntryWhy = QStringLiteral("Users wait");
        QTest::newRow("why alone") << why << std::optional(QStringLiteral("Users wait"));
        ReEntryReport vision;
        // Assigning a `QString()` makes the optional present but empty, which is not the same as
        // leaving it unset. An empty action with no why gives no text, so the vision is used.
        vision.reEntryAction = QString();
        vision.vision = QStringLiteral("A tool");
        vision.aiNote = QStringLiteral("note");
        QTest::newRow("empty action falls back to the vision") << vision << std::optional(QStringLiteral("A tool"));
        ReEntryReport emptyVision;
        // Unlike an empty action, a present but empty vision ends the search: the result is a
        // present, empty text, and the note is not reached.
        emptyVision.vision = QString();
        emptyVision.aiNote = QStringLiteral("note");
        QTest::newRow("an empty vision is kept") << emptyVision << std::optional(QString());
        ReEntryReport note;
        note.aiNote = QStringLiteral("note");
        QTest::newRow("the report's note last") << note << std::optional(QStringLiteral("note"));
        QTest::newRow("none of the four") << ReEntryReport{} << std::optional<QString>();
    }
    void reEntryText()
    {
        QFETCH(ReEntryReport, report);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(ProjectPageTexts::reEntryText(report), expected);
        QCOMPARE(ProjectPageTexts::reEntryText(std::nullopt), std::optional<QString>());
    }

    void pickUp_data()
    {
        QTest::addColumn<FolderCache>("folder");
        QTest::addColumn<bool>("continuing");
        QTest::addColumn<bool>("outdated");
        QTest::addColumn<ProjectPageTexts::PickUp>("expected");
        const FolderCache full = pageFolder(QStringLiteral("full"),
                                            [](WibbeltData& d) { d.report = fullPageReport(); });
        // Computed by `reEntryText` instead of spelled out, so these rows check that `pickUp`
        // shows the same text, while the wording itself is covered by the table above.
        const QString text = *ProjectPageTexts::reEntryText(fullPageReport());
        ProjectPageTexts::PickUp current;
        current.text = text;
        current.first = First::StartWith;
        current.startWithLabel = QStringLiteral("Start with Codex");
        QTest::newRow("current report offers its step") << full << false << false << current;
        // The expected values are compared whole, so a member not set here must keep its default.
        // The next two cases start from a copy of this one and change only what their flag
        // changes.
        ProjectPageTexts::PickUp continuing = current;
        continuing.first = First::ContinueInClaude;
        continuing.startWithLabel.clear();
        QTest::newRow("continue wins over the step") << full << true << false << continuing;
        // Being outdated adds the note and the offer to analyze again but takes nothing away: the
        // start button and its label stay. The date in the note is the instant that `pickUp` below
        // passes in.
        ProjectPageTexts::PickUp old = current;
        old.outdatedNote = QStringLiteral("From the analysis of Mar 1, 2025, before your latest commits:");
        old.analyzeAgain = true;
        QTest::newRow("outdated") << full << false << true << old;

        // The report is present but has no text, so the fallback comes from the scoring's note.
        // Although outdated is set, `outdatedNote` stays unset, since there is no report text for
        // it to introduce; the offer to analyze again remains.
        const FolderCache noted = pageFolder(QStringLiteral("noted"), [](WibbeltData& d) {
            d.scoring.aiNote = QStringLiteral("Solid idea, stalled.");
            d.report = ReEntryReport{};
        });
        ProjectPageTexts::PickUp fallbackNote;
        fallbackNote.fallback = QStringLiteral("Solid idea, stalled.");
        fallbackNote.fallbackIsNote = true;
        fallbackNote.analyzeAgain = true;
        QTest::newRow("no text: the quick note, no outdated note") << noted << false << true << fallbackNote;
        ProjectPageTexts::PickUp bare;
        bare.fallback = QStringLiteral("Not analyzed yet.");
        QTest::newRow("no record") << pageFolder(QStringLiteral("bare")) << false << false << bare;
        // The empty action is still joined with the why: nothing, a blank line, then "why" gives
        // "\n\nwhy". There is text to show but no step to start with, so `first` and the label
        // keep their defaults.
        const FolderCache emptyStep = pageFolder(QStringLiteral("empty"), [](WibbeltData& d) {
            d.report = ReEntryReport{};
            d.report->reEntryAction = QString();
            d.report->reEntryWhy = QStringLiteral("why");
        });
        ProjectPageTexts::PickUp noStart;
        noStart.text = QStringLiteral("\n\nwhy");
        QTest::newRow("an empty step offers no start") << emptyStep << false << false << noStart;
    }
    void pickUp()
    {
        QFETCH(FolderCache, folder);
        QFETCH(bool, continuing);
        QFETCH(bool, outdated);
        QFETCH(ProjectPageTexts::PickUp, expected);
        // The instant is handed to `pickUp` by its caller. The folders in this table have no deep
        // stamp, so the date in the outdated note can come only from this argument.
        const auto analysed = outdated ? std::optional(pageTime(QStringLiteral("2025-03-01T10:00:00Z"))) : std::nullopt;
        QCOMPARE(ProjectPageTexts::pickUp(&folder, continuing, analysed, QStringLiteral("Codex")), expected);
    }

    // The facts line: each fact only when known, the hand-over lines as they stand.
    void reEntryFacts_data()
    {
        QTest::addColumn<bool>("hasGit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("committed");
        QTest::addColumn<int>("uncommitted"); // -1: unknown
        QTest::addColumn<int>("unpushed");
        QTest::addColumn<QString>("session"); // empty: none
        QTest::addColumn<QStringList>("expected");
        // Must equal the hand-over line that `reEntryFacts` passes in its call; it is expected
        // last in every row.
        const QStringList handover{u"Half done: the parser"_qs};
        QTest::newRow("everything") << true << u"Fix the parser"_qs << u"2025-03-09T12:00:00Z"_qs << 3 << 1
                                    << u"2025-03-07T12:00:00Z"_qs
                                    << QStringList{u"Last commit: Fix the parser · yesterday"_qs,
                                                   u"3 files not committed"_qs, u"1 commit not pushed"_qs,
                                                   u"Last Claude session: 3 days ago"_qs, handover.first()};
        // Swaps the counts of the row above to cover the other singular and plural forms. The
        // unreadable date drops only the age, and the message is still shown.
        QTest::newRow("one file, two commits, unreadable date")
            << true << u"Start"_qs << u"someday"_qs << 1 << 2 << QString()
            << QStringList{u"Last commit: Start"_qs, u"1 file not committed"_qs, u"2 commits not pushed"_qs,
                           handover.first()};
        // A count of zero is known but gives no line, so this row expects the same output as the
        // one with unknown counts.
        QTest::newRow("clean and pushed, no message")
            << true << QString() << QString() << 0 << 0 << QString() << handover;
        QTest::newRow("unknown counts") << true << QString() << QString() << -1 << -1 << QString() << handover;
        // Without a git summary the two fives are never stored, so only the session and the
        // hand-over line are left.
        QTest::newRow("no git facts") << false << QString() << QString() << 5 << 5 << u"2025-03-10T11:00:00Z"_qs
                                      << QStringList{u"Last Claude session: 1 hour ago"_qs, handover.first()};
    }
    void reEntryFacts()
    {
        QFETCH(bool, hasGit);
        QFETCH(QString, message);
        QFETCH(QString, committed);
        QFETCH(int, uncommitted);
        QFETCH(int, unpushed);
        QFETCH(QString, session);
        QFETCH(QStringList, expected);
        std::optional<GitSummary> git;
        if (hasGit) {
            git.emplace();
            if (!message.isEmpty())
                git->lastCommitMessage = message;
            if (!committed.isEmpty())
                git->lastCommitDate = committed;
            // Zero has to pass this test, so that a known zero and an unset count reach the
            // function as different inputs.
            if (uncommitted >= 0)
                git->uncommittedFilesCount = uncommitted;
            if (unpushed >= 0)
                git->unpushedCommits = unpushed;
        }
        const auto last = session.isEmpty() ? std::nullopt : std::optional(pageTime(session));
        QCOMPARE(ProjectPageTexts::reEntryFacts(git, last, {u"Half done: the parser"_qs}, pageNow), expected);
    }

    void nextSteps_data()
    {
        QTest::addColumn<std::vector<int>>("marked");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        // `marked` holds zero-based positions while titles count from one: 3 and 5 mean s4 and s6.
        // Marked steps come first in roadmap order, then unmarked ones fill up to four, so s3 and
        // s5 drop out.
        QTest::newRow("six, fourth and sixth marked")
            << std::vector<int>{3, 5} << 6 << QStringList{u"s4"_qs, u"s6"_qs, u"s1"_qs, u"s2"_qs};
        QTest::newRow("four unmarked in order")
            << std::vector<int>{} << 4 << QStringList{u"s1"_qs, u"s2"_qs, u"s3"_qs, u"s4"_qs};
        QTest::newRow("four all marked in order")
            << std::vector<int>{0, 1, 2, 3} << 4 << QStringList{u"s1"_qs, u"s2"_qs, u"s3"_qs, u"s4"_qs};
        // Shows that the cut comes after the reordering: cutting first would lose s5, the only
        // marked step, whereas here s4 is the one left out.
        QTest::newRow("five cut to four")
            << std::vector<int>{4} << 5 << QStringList{u"s5"_qs, u"s1"_qs, u"s2"_qs, u"s3"_qs};
        QTest::newRow("empty roadmap") << std::vector<int>{} << 0 << QStringList();
    }
    void nextSteps()
    {
        QFETCH(std::vector<int>, marked);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        ReEntryReport report;
        // Makes the roadmap present even when `count` is 0, so the last row tests an empty
        // roadmap; the check at the end of this method covers an absent one.
        report.roadmap.emplace();
        for (int i = 0; i < count; ++i)
            report.roadmap->push_back(
                {u's' + QString::number(i + 1), QString(), std::nullopt, std::ranges::find(marked, i) != marked.end()});
        QStringList titles;
        for (const RoadmapItem& step : ProjectPageTexts::nextSteps(report))
            titles.append(step.title);
        QCOMPARE(titles, expected);
        QVERIFY(ProjectPageTexts::nextSteps(ReEntryReport{}).empty());
    }
};

// The moc include has to follow the class: a `Q_OBJECT` class defined in a .cpp file gets its
// meta-object code that way, and Qt Test finds the slots and their `_data` partners through it.
TAVRIN_TEST(ProjectPageTextsTest)
#include "ProjectPageTextsTest.moc"
