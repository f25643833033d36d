/*
 * Checks what the menu bar panel says for a given state: status line, card figures and titles,
 * storage and end-of-day lines, and the one quiet line picked from several situations. Most tests
 * are table driven: a _data function fills the rows and the function of the same name runs once
 * for each of them. The small builders at the top make missions, folders and ranked projects, and
 * the rows come from the shared steering fixtures. Times are passed in as fixed values, so no
 * expectation here depends on the clock. An absent line is an empty optional, which the tests keep
 * apart from a line with empty text.
 */
#include "Tavrin/MenuBar/CardFigures.h"
#include "Tavrin/MenuBar/PanelStatus.h"
#include "Tavrin/MenuBar/PanelTexts.h"
#include "Tavrin/MenuBar/QuietLine.h"
#include "Tavrin/SteeringDigests/ComebackCandidates.h"
#include "common/StatusText.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::Row;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;
using Level = panelTexts::DiskAdvice::Level;

namespace {

// The first green steps are Green and the rest Pending: 5 steps with 2 green give G G P P P. A
// green count above steps simply makes them all Green.
Mission missionIn(Mission::State state, int steps, int green)
{
    Mission mission;
    mission.id = QUuid::createUuid();
    mission.state = state;
    for (int i = 0; i < steps; ++i) {
        MissionStep step;
        step.id = QUuid::createUuid();
        step.status = i < green ? MissionStep::Status::Green : MissionStep::Status::Pending;
        mission.steps.push_back(step);
    }
    return mission;
}

// The step counts are fixed at 5 and 2, which is where the "2/5" expected in quietLinePriority
// comes from.
FolderCache withMission(const QString& name, Mission::State state)
{
    return test::folder(name, [state](WibbeltData& data) { data.mission = missionIn(state, 5, 2); });
}

// Takes id and name from the item, so that the ranking and the item list speak of the same
// project. retired keeps its default until a test sets it.
PriorityProject ranked(const SteeringItem& item, bool eligible = true)
{
    PriorityProject project;
    project.id = item.id;
    project.name = item.name;
    project.comebackEligible = eligible;
    return project;
}

} // namespace

class MenuBarTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only projects on Continue that are neither frozen nor legacy-decided and eligible count,
    // in the ranked order; the top holds three.
    void comebackCandidatesFollowTheRankAndContinue()
    {
        // Four plain rows, a to d, are mixed with one row for each reason to be left out: parked,
        // frozen, legacy and, through the ranking below, not eligible.
        std::vector<SteeringItem> items{Row(u"a"_qs),
                                        Row(u"parked"_qs).decided(test::decision(Verdict::Park)),
                                        Row(u"b"_qs),
                                        Row(u"frozen"_qs).frozen(),
                                        Row(u"c"_qs),
                                        Row(u"d"_qs),
                                        Row(u"old"_qs).legacy(),
                                        Row(u"shy"_qs)};
        std::vector<PriorityProject> prioritized;
        // The reversed ranking makes the expected order d, c, b, a differ from the item order, so
        // a result that followed the items would fail. The index is signed because an unsigned one
        // would wrap at zero and the loop would not end.
        for (qsizetype i = qsizetype(items.size()) - 1; i >= 0; --i) // ranked in reverse
            prioritized.push_back(ranked(items[std::size_t(i)], items[std::size_t(i)].name != u"shy"_qs));
        QStringList names;
        for (const PriorityProject& project : comebackCandidates::of(prioritized, items))
            names << project.name;
        QCOMPARE(names, (QStringList{u"d"_qs, u"c"_qs, u"b"_qs, u"a"_qs}));
        // Four candidates are left, so this shows the cut to three and not just a short list.
        QCOMPARE(comebackCandidates::top(prioritized, items).size(), std::size_t(3));
        // Retiring d, the first in rank, must move c to the front, although the item of d itself
        // has not changed.
        for (PriorityProject& project : prioritized)
            project.retired = project.name == u"d"_qs;
        QCOMPARE(comebackCandidates::top(prioritized, items).front().name, u"c"_qs);
    }

    // The emoji go by their Unicode property: characters that show as emoji by themselves and
    // those an emoji selector makes one; symbols with a text look stay.
    void statusLineDropsEmoji_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("warning");
        QTest::newRow("check mark") << u"✅ Deep analysis: Shop"_qs << u"Deep analysis: Shop"_qs << false;
        // Dropping the middle part would leave two separators side by side; only one may stay.
        QTest::newRow("dots joined") << u"Alpha · 🚀 · Beta"_qs << u"Alpha · Beta"_qs << false;
        // The text becomes empty but the status line still exists, unlike the default entry in
        // emptyStatusShowsNoLine, which gives no line at all.
        QTest::newRow("only emoji") << u"🎉🔥"_qs << QString() << false;
        QTest::newRow("text-style symbols stay") << u"© 2025 → ☀ ★ Ω"_qs << u"© 2025 → ☀ ★ Ω"_qs << false;
        // The same sun stays in the row of text-style symbols; here the emoji selector that
        // follows it makes it go, together with the space behind it.
        QTest::newRow("sun as emoji") << u"☀️ Morning"_qs << u"Morning"_qs << false;
        QTest::newRow("warning sign without selector") << u"⚠ careful"_qs << u"⚠ careful"_qs << false;
        QTest::newRow("emoji beyond the symbol blocks") << u"Done 🟢🫠 now"_qs << u"Done now"_qs << false;
        // Leading tabs and spaces go, both before and after the emoji, while the line break at the
        // end is kept.
        QTest::newRow("tabs trimmed, line breaks kept") << u"\t 📦 Packed\n"_qs << u"Packed\n"_qs << false;
        QTest::newRow("letters of every script") << u"日本語 Ünïcode"_qs << u"日本語 Ünïcode"_qs << false;
    }
    void statusLineDropsEmoji()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(bool, warning);
        StoreState state;
        // The severity is Info for each row, so the warning column stays false whatever signs the
        // message holds.
        state.status = StatusEntry{StatusSeverity::Info, message, {}, {}};
        QCOMPARE(PanelStatus::of(state), std::optional(PanelStatus{shown, warning}));
    }

    // A warning is a failure's severity, or a watch folder that cannot be searched; a warning
    // sign among the words (a project's name) is none, and the mark is drawn, not kept.
    void statusLineWarnsOfFailures_data()
    {
        QTest::addColumn<StatusEntry>("status");
        QTest::addColumn<bool>("watchFolderProblem");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("warning");
        QTest::newRow("failure") << StatusEntry{StatusSeverity::Failure, u"No AI provider — check Settings"_qs, {}, {}}
                                 << false << u"No AI provider — check Settings"_qs << true;
        // This row and the next both carry a warning sign in the text. Only the severity differs,
        // Info against PartlyFailed, and only that decides the warning.
        QTest::newRow("sign in a name") << StatusEntry{StatusSeverity::Info, u"Scanned ⚠️ Alpha"_qs, {}, {}}
                                        << false << u"Scanned Alpha"_qs << false;
        QTest::newRow("failed part") << StatusEntry{StatusSeverity::PartlyFailed,
                                                    u"Added 2 ideas · ⚠️ 1 idea not saved"_qs,
                                                    {},
                                                    {}}
                                     << false << u"Added 2 ideas · 1 idea not saved"_qs << true;
        QTest::newRow("success") << StatusEntry{StatusSeverity::Success, u"Deep analysis: Shop"_qs, {}, {}} << false
                                 << u"Deep analysis: Shop"_qs << false;
        // The status itself is a harmless "Ready"; the folder problem takes its place in the line
        // and raises the warning.
        QTest::newRow("watch folder") << StatusEntry{StatusSeverity::Info, u"Ready"_qs, {}, {}} << true
                                      << u"Watch folder /gone does not exist"_qs << true;
    }
    void statusLineWarnsOfFailures()
    {
        QFETCH(StatusEntry, status);
        QFETCH(bool, watchFolderProblem);
        QFETCH(QString, shown);
        QFETCH(bool, warning);
        StoreState state;
        state.status = status;
        if (watchFolderProblem)
            state.watchFolderProblem = statusText::failure(u"Watch folder /gone does not exist"_qs);
        QCOMPARE(PanelStatus::of(state), std::optional(PanelStatus{shown, warning}));
    }

    void emptyStatusShowsNoLine()
    {
        StoreState state;
        state.status = StatusEntry{};
        QCOMPARE(PanelStatus::of(state), std::optional<PanelStatus>());
    }

    void panelWidthFollowsTheTextSize_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("width");
        QTest::newRow("standard") << u"standard"_qs << 344;
        QTest::newRow("large") << u"large"_qs << 376;
        QTest::newRow("extra large") << u"extraLarge"_qs << 408;
        // An unknown or empty stored value falls back to the standard width of 344. The known
        // sizes grow in steps of 32: 344, 376, 408.
        QTest::newRow("unknown") << u"huge"_qs << 344;
        QTest::newRow("unset") << QString() << 344;
    }
    void panelWidthFollowsTheTextSize()
    {
        QFETCH(QString, stored);
        QFETCH(int, width);
        QCOMPARE(panelTexts::width(stored), width);
    }

    void offerLineAndTitle_data()
    {
        QTest::addColumn<qsizetype>("clear");
        QTest::addColumn<qsizetype>("deletable");
        QTest::addColumn<QString>("offers");
        QTest::newRow("one clear") << qsizetype(1) << qsizetype(0) << u"1 clear proposal"_qs;
        // Both parts are joined by a dot; in the other rows a part with a count of zero is left
        // out together with the dot, and two zeros give an empty text.
        QTest::newRow("both") << qsizetype(2) << qsizetype(3) << u"2 clear proposals · 3 to delete"_qs;
        QTest::newRow("only deletable") << qsizetype(0) << qsizetype(1) << u"1 to delete"_qs;
        QTest::newRow("none") << qsizetype(0) << qsizetype(0) << QString();
    }
    void offerLineAndTitle()
    {
        QFETCH(qsizetype, clear);
        QFETCH(qsizetype, deletable);
        QFETCH(QString, offers);
        QCOMPARE(panelTexts::offerLine(clear, deletable), offers);
        // These three checks do not use the row, so they repeat with each one. With nothing
        // pending, the flag chooses between "See Today" and "Done for Today".
        QCOMPARE(panelTexts::cardTitle(1, false), u"Decide Today · 1 ›"_qs);
        QCOMPARE(panelTexts::cardTitle(0, true), u"See Today ›"_qs);
        QCOMPARE(panelTexts::cardTitle(0, false), u"Done for Today ›"_qs);
    }

    // No rows: nothing to divide by; open proposals count in pending and total but offer
    // nothing; only pending clear and likely stop proposals are deletable.
    void cardFigures()
    {
        const QDateTime now = test::rowsNow();
        // With a total of zero the share must come out as 0.0, and the title falls to the finished
        // wording.
        const CardFigures empty = CardFigures::make(DecisionCard::make({}, now), {}, {}, now);
        QCOMPARE(empty.total, 0);
        QCOMPARE(empty.decidedShare, 0.0);
        QCOMPARE(empty.offerLine, QString());
        QCOMPARE(empty.title, u"Done for Today ›"_qs);

        // Rows a to d are pending and e is decided, so the total is 5 and the share 1/5 = 0.2.
        // Clear proposals are a and d, the park included. Deletable are a and b, the clear and the
        // likely stop; c is still open and d is no stop.
        const std::vector<SteeringItem> items{
            Row(u"a"_qs, Verdict::Stopp, Confidence::Klar, u"empty"_qs),
            Row(u"b"_qs, Verdict::Stopp, Confidence::Wahrscheinlich, u"cold-weak"_qs),
            Row(u"c"_qs, Verdict::Stopp, Confidence::Offen, u"cold-weak"_qs),
            Row(u"d"_qs, Verdict::Park, Confidence::Klar, u"cold-weak"_qs),
            Row(u"e"_qs, Verdict::Stopp).decided(test::decision(Verdict::Stopp)),
        };
        // The title follows this value and not the pending rows: four are pending, yet it reads
        // "See Today".
        const PanelToday today{0, true};
        const CardFigures figures = CardFigures::make(DecisionCard::make(items, now), today, items, now);
        QCOMPARE(figures.pending, 4);
        QCOMPARE(figures.decided, 1);
        QCOMPARE(figures.total, 5);
        QCOMPARE(figures.deletable, 2);
        QCOMPARE(figures.decidedShare, 0.2);
        QCOMPARE(figures.offerLine, u"2 clear proposals · 2 to delete"_qs);
        QCOMPARE(figures.title, u"See Today ›"_qs);
    }

    void storageAdvice_data()
    {
        QTest::addColumn<std::optional<Level>>("level");
        QTest::addColumn<bool>("removing");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<std::optional<QString>>("line");
        // Typed in full because a test row accepts only the exact type of its column; std::nullopt
        // would not match.
        const auto none = std::optional<QString>();
        QTest::newRow("no report") << std::optional<Level>() << false << qint64(5'000'000'000) << none;
        QTest::newRow("ok") << std::optional(Level::ok) << false << qint64(5'000'000'000) << none;
        QTest::newRow("low, 800 MB") << std::optional(Level::knapp) << false << qint64(800'000'000) << none;
        // The limit is one decimal gigabyte: 999'999'999 bytes give no line even though the level
        // is low, and 1'000'000'000 in the next row gives "1 GB".
        QTest::newRow("low, just under") << std::optional(Level::knapp) << false << qint64(999'999'999) << none;
        QTest::newRow("low, 1 GB") << std::optional(Level::knapp) << false << qint64(1'000'000'000)
                                   << std::optional(u"Storage low · free up 1 GB recommended ›"_qs);
        QTest::newRow("critical") << std::optional(Level::kritisch) << false << qint64(2'400'000'000)
                                  << std::optional(u"Storage critical · free up 2.4 GB recommended ›"_qs);
        // The same level and size as the critical row; the running removal alone silences the
        // advice.
        QTest::newRow("while removing") << std::optional(Level::kritisch) << true << qint64(2'400'000'000) << none;
    }
    void storageAdvice()
    {
        QFETCH(std::optional<Level>, level);
        QFETCH(bool, removing);
        QFETCH(qint64, bytes);
        QFETCH(std::optional<QString>, line);
        QCOMPARE(panelTexts::diskAdviceLine({level, removing, bytes}), line);
    }

    void endOfDayLine_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<std::optional<QStringList>>("open");
        QTest::addColumn<std::optional<QString>>("line");
        const auto none = std::optional<QString>();
        // The line starts with hour 17, so an unsaved project at 16 stays unmentioned.
        QTest::newRow("16 o'clock") << 16 << std::optional(QStringList{u"Alpha"_qs}) << none;
        QTest::newRow("one at 17") << 17 << std::optional(QStringList{u"Alpha"_qs})
                                   << std::optional(u"End of day: Alpha isn’t saved yet"_qs);
        // A single project is named, several are only counted.
        QTest::newRow("three") << 21 << std::optional(QStringList{u"A"_qs, u"B"_qs, u"C"_qs})
                               << std::optional(u"End of day: 3 projects aren’t saved yet"_qs);
        // No report and a report with an empty list are different inputs, but neither makes a
        // line.
        QTest::newRow("no report") << 18 << std::optional<QStringList>() << none;
        QTest::newRow("all saved") << 18 << std::optional(QStringList{}) << none;
    }
    void endOfDayLine()
    {
        QFETCH(int, hour);
        QFETCH(std::optional<QStringList>, open);
        QFETCH(std::optional<QString>, line);
        QCOMPARE(panelTexts::eveningMenuLine(hour, open), line);
    }

    // Each showing after 16:59 refreshes the end-of-day check unless it is a quarter hour fresh.
    void eveningRefresh_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<std::optional<qint64>>("reportAge");
        QTest::addColumn<bool>("due");
        // The hour is decisive here: even without a report nothing is due before 17.
        QTest::newRow("16:59") << 16 << std::optional<qint64>() << false;
        QTest::newRow("17:00 without a report") << 17 << std::optional<qint64>() << true;
        QTest::newRow("a report 16 minutes old") << 17 << std::optional<qint64>(960) << true;
        // The ages are in seconds. 900 is exactly a quarter hour and still counts as fresh, while
        // 960 in the row above is due.
        QTest::newRow("a report of exactly 15 minutes") << 20 << std::optional<qint64>(900) << false;
        QTest::newRow("a report 10 minutes old") << 22 << std::optional<qint64>(600) << false;
    }
    void eveningRefresh()
    {
        QFETCH(int, hour);
        QFETCH(std::optional<qint64>, reportAge);
        QFETCH(bool, due);
        // Stays the same for all rows while the hour runs from 16 to 22. The hour is handed over
        // separately, so this time serves here to place the report: an age of 960 puts it at
        // 16:44.
        const QDateTime now = test::at("2025-03-01T17:00:00Z");
        const auto at = reportAge ? std::optional(now.addSecs(-*reportAge)) : std::nullopt;
        QCOMPARE(panelTexts::eveningRefreshDue(hour, at, now), due);
    }

    void gaugeWords()
    {
        QCOMPARE(panelTexts::inboxWord(0), u"empty"_qs);
        QCOMPARE(panelTexts::inboxWord(1), u"1 callout"_qs);
        QCOMPARE(panelTexts::inboxWord(4), u"4 callouts"_qs);
        // The count is not capped at the limit, so "9 of 7" is a valid text. The second part
        // appears only when something is in progress.
        QCOMPARE(panelTexts::continuingWord(9, 7, 0), u"9 of 7"_qs);
        QCOMPARE(panelTexts::continuingWord(3, 7, 2), u"3 of 7 · 2 in progress"_qs);
    }

    // The first situation that applies wins; a finished mission makes no line; a help tip comes
    // last.
    void quietLinePriority()
    {
        // The inputs pile up from here to the end. Each block adds a situation that outranks the
        // ones already set, from the tip as the lowest up to the overlap, so moving a block
        // changes what the later checks see.
        QuietLine::Inputs inputs;
        QCOMPARE(QuietLine::pick(inputs), std::optional<QuietLine>());
        inputs.tip = QuietLine::Tip{u"dev-server"_qs, u"Dev servers still running: 2"_qs, u"Show"_qs};
        const QuietLine tip = *QuietLine::pick(inputs);
        QCOMPARE(tip.kind, QuietLine::Kind::tip);
        QCOMPARE(tip.text, u"Dev servers still running: 2 · Show ›"_qs);
        QCOMPARE(tip.symbol, u"safari"_qs);
        QCOMPARE(tip.maxLines, 2);
        QCOMPARE(tip.tip, inputs.tip);
        inputs.freshReport = true; // a fresh report holds the tip back
        QCOMPARE(QuietLine::pick(inputs)->text, u"New Rovivo Report"_qs);
        // The tip is still in the inputs, but a line of another kind must not carry it along.
        QCOMPARE(QuietLine::pick(inputs)->tip, std::optional<QuietLine::Tip>());
        QCOMPARE(QuietLine::pick(inputs)->list, MainList::Bericht);
        inputs.eveningLine = u"End of day: Alpha isn’t saved yet"_qs;
        QCOMPARE(QuietLine::pick(inputs)->list, MainList::Feierabend);
        inputs.openRemovals = 1;
        QCOMPARE(QuietLine::pick(inputs)->text, u"Freeing up · 1 left"_qs);
        inputs.underLoad = true;
        QCOMPARE(QuietLine::pick(inputs)->text, u"Mac under load — Rovivo Service paused"_qs);
        // The level and the 3 GB would be enough for the advice; with removing set, the load line
        // keeps its place until the flag is cleared below.
        inputs.disk = {Level::knapp, true, 3'000'000'000};
        QCOMPARE(QuietLine::pick(inputs)->kind, QuietLine::Kind::load); // a removal holds the advice back
        inputs.disk.removing = false;
        const QuietLine storage = *QuietLine::pick(inputs);
        QCOMPARE(storage.text, u"Storage low · free up 3 GB recommended ›"_qs);
        QCOMPARE(storage.selection, std::optional(u"advice"_qs));
        QVERIFY(!storage.red);
        // The finished mission comes first and must be skipped. The failed one stands before the
        // gated one, yet the gated one is expected, so the state decides and not the position in
        // the list.
        inputs.projects = {withMission(u"Done"_qs, Mission::State::Done),
                           withMission(u"Shop"_qs, Mission::State::Failed),
                           withMission(u"Blog"_qs, Mission::State::Gated)};
        const QuietLine mission = *QuietLine::pick(inputs);
        QCOMPARE(mission.text, u"Blog: 2/5 · waiting for approval"_qs);
        QCOMPARE(mission.accessibility, u"Mission Blog: waiting for approval — open the monitor"_qs);
        QCOMPARE(mission.missionProject, std::optional(inputs.projects[2].id));
        // The path is that of the second project, which lets the line select it; the expected
        // selection is its id without braces.
        inputs.overlap = QuietLine::Overlap{inputs.projects[1].path, u"Shop"_qs};
        const QuietLine overlap = *QuietLine::pick(inputs);
        QCOMPARE(overlap.text,
                 u"Claude Code and Codex are working in “Shop” at the same time — they can overwrite "
                 "each other’s changes"_qs);
        QCOMPARE(overlap.list, MainList::Arbeit);
        QCOMPARE(overlap.selection, std::optional(inputs.projects[1].id.toString(QUuid::WithoutBraces)));
        QVERIFY(overlap.red);
        QCOMPARE(overlap.maxLines, 2);
        // A path that belongs to none of the projects leaves nothing to select, so the selection
        // is empty.
        inputs.overlap->path = u"/elsewhere"_qs;
        QCOMPARE(QuietLine::pick(inputs)->selection, std::optional<QString>());
    }

    void missionStates_data()
    {
        QTest::addColumn<Mission::State>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("line");
        QTest::newRow("planned") << Mission::State::Planned << u"ready to start"_qs << true;
        QTest::newRow("running") << Mission::State::Running << u"running"_qs << true;
        QTest::newRow("paused") << Mission::State::Paused << u"paused"_qs << true;
        // Done and cancelled missions have a wording of their own but make no quiet line.
        QTest::newRow("done") << Mission::State::Done << u"done"_qs << false;
        QTest::newRow("cancelled") << Mission::State::Cancelled << u"cancelled"_qs << false;
    }
    void missionStates()
    {
        QFETCH(Mission::State, state);
        QFETCH(QString, text);
        QFETCH(bool, line);
        QCOMPARE(panelTexts::missionState(state), text);
        // The folder without a mission stands first, so the search has to pass over it to reach
        // the one under test.
        QCOMPARE(QuietLine::missionEntry({test::folder(u"bare"_qs), withMission(u"P"_qs, state)}).has_value(), line);
    }
};

TAVRIN_TEST(MenuBarTest)
#include "MenuBarTest.moc"
