/*
 * Checks what a table cell shows for a given row, its RowFacts and a column. The cells are built
 * by TableCells::cell while cells_data fills its table, so the cells slot only compares finished
 * results: text, ink, badges and tooltip. Badges and buttons are flattened into strings first,
 * which makes their order part of the comparison. Further tests cover the action buttons, the
 * select cell and the ids of local and remote rows.
 */
#include "Tavrin/Projects/TableCells.h"
#include "tests/Tavrin/Projects/Table/TableFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;

namespace {

// Joins each badge as symbol:description in the cell's own order, for example "zzz:Retired". A
// cell without badges gives an empty string, which the case table writes as "".
QString badgeSymbols(const TableCell& cell)
{
    QStringList symbols;
    for (const CellBadge& badge : cell.badges)
        symbols << badge.symbol + u':' + badge.description;
    return symbols.join(u", "_qs);
}

// A button without a symbol is a spacer. It is written as "(gap)" so that its position shows up in
// the compared string and is not lost between two blanks.
QString buttonTexts(const TableCell& cell)
{
    QStringList texts;
    for (const CellButton& button : cell.buttons)
        texts << (button.symbol.isEmpty() ? u"(gap)"_qs : button.symbol);
    return texts.join(u' ');
}

// Left-out facts mean a row about which nothing beyond the project itself is known. Project
// fixtures convert to PriorityProject at the call, so a chain of setters can be passed directly.
TableCell localCell(const PriorityProject& p, TableColumn column, const RowFacts& facts = {})
{
    return TableCells::cell(TableRow::local(p), facts, column);
}

// Takes decided and reviewDue from the item itself, both at the same rowsNow(), so the flags
// cannot contradict the steering row. It starts from fresh facts: other fields have to be set on
// the result afterwards.
RowFacts withSteering(const SteeringItem& item)
{
    RowFacts facts;
    facts.steering = item;
    facts.decided = item.hasDecision(rowsNow());
    facts.reviewDue = item.reviewDue(rowsNow());
    return facts;
}

} // namespace

class TableCellsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cells_data()
    {
        // A whole TableCell is stored as test data, so the type has to be one that QMetaType can
        // copy.
        QTest::addColumn<TableCell>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ink");
        QTest::addColumn<QString>("badges");
        QTest::addColumn<QString>("tooltip");

        const PriorityProject plain = Project(u"atlas"_qs);
        // The steering row says the repository is the user's own, while the GitHub match says
        // fork. Both facts are set to show that the fork badge still appears, worded "per GitHub",
        // next to the one for a private repository.
        RowFacts ownFork;
        ownFork.steering = steeringFor(u"atlas"_qs, Row(QString()));
        // origin is written through steering, so the line above has to fill it first.
        ownFork.steering->origin = RepoOrigin::OwnPersonal;
        ownFork.matched = true;
        ownFork.matchIsFork = true;
        ownFork.matchIsPrivate = true;
        QTest::newRow("local origin, not in the inventory: no badge")
            << localCell(plain, TableColumn::Name) << "atlas" << int(Ink::Label) << ""
            << "";
        QTest::newRow("own repo that GitHub calls a fork")
            << localCell(plain, TableColumn::Name, ownFork) << "atlas" << int(Ink::Label)
            << "arrow.triangle.branch:Fork (per GitHub), lock.fill:Private repo"
            << "";
        QTest::newRow("retired name") << localCell(Project(u"old"_qs).retired(), TableColumn::Name) << "old"
                                      << int(Ink::Tertiary) << "zzz:Retired"
                                      << "";
        // Score 0 is drawn as a dash in the fainter ink, but the tooltip still names the 0. The
        // next row shows 72 in normal ink.
        QTest::newRow("gem score 0") << localCell(plain, TableColumn::Score) << "—" << int(Ink::Tertiary) << ""
                                     << "Gem score 0";
        QTest::newRow("gem score") << localCell(Project(u"a"_qs).gem(72), TableColumn::Score) << "72" << int(Ink::Label)
                                   << ""
                                   << "Gem score 72";
        // The cell text stays empty for a favourite; the value can be read from the tooltip.
        QTest::newRow("favourite of 3") << localCell(Project(u"a"_qs).fav(3), TableColumn::Fav) << ""
                                        << int(Ink::Secondary) << ""
                                        << "Favorite: 3 of 5 rovivos";
        QTest::newRow("no favourite") << localCell(plain, TableColumn::Fav) << "" << int(Ink::Secondary) << ""
                                      << "No favorite (given on the detail page)";
        // The age comes from the facts here, as the project has no staleDays of its own. The row
        // after it has neither and shows the dash.
        RowFacts oneDay;
        oneDay.liveStale = 1;
        QTest::newRow("stale one day") << localCell(plain, TableColumn::Stale, oneDay) << "1d" << int(Ink::Secondary)
                                       << ""
                                       << "Last commit 1 days ago";
        QTest::newRow("stale unknown") << localCell(plain, TableColumn::Stale) << "—" << int(Ink::Secondary) << ""
                                       << "No commit known";
        // Used for two rows: a running analysis replaces the stage text of a triaged project, but
        // a retired one keeps "Retired".
        RowFacts running;
        running.deepRunning = true;
        QTest::newRow("stage while the deep analysis runs")
            << localCell(Project(u"a"_qs).tier(Tier::Triaged), TableColumn::Tier, running) << "running…"
            << int(Ink::Secondary) << ""
            << "";
        QTest::newRow("stage of a retired project under analysis")
            << localCell(Project(u"a"_qs).retired(), TableColumn::Tier, running) << "Retired" << int(Ink::Tertiary)
            << ""
            << "";
        // Sixty characters exceed both limits below. With a GitHub address and a hash the message
        // is cut to 42 and " · abc1234" is added, 52 characters in all; the tooltip shows that the
        // ssh form of the address is understood.
        const QString sixty(60, u'x');
        QTest::newRow("linked commit cut to 42")
            << localCell(Project(u"a"_qs).commit(sixty).github(u"git@github.com:me/a.git"_qs).sha(u"abc1234"_qs),
                         TableColumn::Commit)
            << QString(42, u'x') + u" · abc1234" << int(Ink::Secondary) << ""
            << "Open on GitHub: me/a/commit/abc1234";
        // A hash is set here too, but without a GitHub address there is nothing to link to: the
        // hash is left out and the message may use 50 characters.
        QTest::newRow("plain commit cut to 50")
            << localCell(Project(u"a"_qs).commit(sixty).sha(u"abc"_qs), TableColumn::Commit) << QString(50, u'x')
            << int(Ink::Secondary) << ""
            << "";
        QTest::newRow("no AI note") << localCell(plain, TableColumn::AiNote) << "—" << int(Ink::Secondary) << ""
                                    << "";

        // The park has reached its review date, so the cell goes back to the proposal, here
        // Continue in green, and carries no "Decided" badge. No reasons are set, hence the tooltip
        // that ends after the dash.
        const SteeringItem due = steeringFor(u"atlas"_qs, Row(QString(), Verdict::Weiter).dueParked());
        QTest::newRow("a due park shows the proposal with review date")
            << localCell(plain, TableColumn::Steering, withSteering(due)) << "Continue" << int(Ink::Green) << ""
            << "Continue · review date — ";
        // A merge needs a target to name; with none set, the cell shows a question mark after the
        // arrow. The goal line takes the place behind the dash where reasons would stand.
        RowFacts decidedWithGoal = withSteering(
            steeringFor(u"atlas"_qs, Row(QString()).decided(decision(Verdict::Merge))));
        decidedWithGoal.goalLine = u"Goal: ship it · due today"_qs;
        QTest::newRow("decided merge without target, goal in place of the reason")
            << localCell(plain, TableColumn::Steering, decidedWithGoal) << "→ ?" << int(Ink::Purple)
            << "checkmark.circle.fill:Decided"
            << "→ ? · decided — Goal: ship it · due today";
        // Fills every optional part of the detail at once to pin the order: running, costs,
        // sessions, twin, and the two reasons last, joined by middle dots.
        RowFacts busy = withSteering(steeringFor(
            u"atlas"_qs, Row(QString(), Verdict::Stopp, Confidence::Wahrscheinlich).reasons({u"idle"_qs, u"old"_qs})));
        busy.stillRunning = true;
        busy.costHint = u"Cloud services"_qs;
        busy.sessionTools = {u"Claude"_qs};
        busy.twinOf = u"atlas-old"_qs;
        QTest::newRow("detail: running, costs, sessions, twin, then reasons")
            << localCell(plain, TableColumn::Steering, busy) << "Stop" << int(Ink::Red) << ""
            << "Stop · likely — still running · Cloud services · Claude open · new, resembles atlas-old · idle · old";
        // A copy, so busy keeps its values. With the other parts removed, only the cost and the
        // reasons remain. "$12/mo" gets the word "costs" in front, whereas "Cloud services" above
        // stands as it is.
        RowFacts priced = busy;
        priced.costHint = u"$12/mo"_qs;
        priced.stillRunning = false;
        priced.sessionTools.clear();
        priced.twinOf.reset();
        QTest::newRow("another cost hint")
            << localCell(plain, TableColumn::Steering, priced) << "Stop" << int(Ink::Red) << ""
            << "Stop · likely — costs $12/mo · idle · old";
        // A project without a steering row leaves the cell blank, unlike the archived repository
        // further down, which shows a dash.
        QTest::newRow("no steering row: empty")
            << localCell(plain, TableColumn::Steering) << "" << int(Ink::Secondary) << ""
            << "";

        // Archived and a fork at once, so that four badges appear and their order is fixed. The
        // fork badge reads plain "Fork" here, without "per GitHub".
        GitHubRepo archived = repo(u"zeta"_qs, true);
        archived.isFork = true;
        RowFacts remoteFacts;
        QTest::newRow("archived repository name")
            << TableCells::cell(TableRow::remote(archived), remoteFacts, TableColumn::Name) << "zeta"
            << int(Ink::Tertiary)
            << "icloud:Only on GitHub (not cloned), globe:Public repo, arrow.triangle.branch:Fork, "
               "archivebox:Archived on GitHub"
            << "https://github.com/me/zeta";
        QTest::newRow("archived repository: no proposal")
            << TableCells::cell(TableRow::remote(archived), remoteFacts, TableColumn::Steering) << "—"
            << int(Ink::Tertiary) << ""
            << "";
        QTest::newRow("archived repository stage")
            << TableCells::cell(TableRow::remote(archived), remoteFacts, TableColumn::Tier) << "Archived"
            << int(Ink::Tertiary) << ""
            << "";
        // Open confidence turns the verdict into a question: "Continue ?" in the secondary ink,
        // and the tooltip starts with "Open:" before the reason.
        RowFacts openKeep;
        openKeep.remoteProposal = SteeringEngine::RemoteProposal{SteeringEngine::RemoteProposal::Verdict::Keep,
                                                                 Confidence::Offen, u"pushed lately"_qs};
        QTest::newRow("open continue on a repository")
            << TableCells::cell(TableRow::remote(repo(u"a"_qs)), openKeep, TableColumn::Steering) << "Continue ?"
            << int(Ink::Secondary) << ""
            << "Open: pushed lately";
    }

    void cells()
    {
        QFETCH(TableCell, cell);
        QFETCH(QString, text);
        QFETCH(int, ink);
        QFETCH(QString, badges);
        QFETCH(QString, tooltip);
        QCOMPARE(cell.main.text, text);
        QCOMPARE(int(cell.main.ink), ink);
        QCOMPARE(badgeSymbols(cell), badges);
        QCOMPARE(cell.tooltip, tooltip);
    }

    void actionButtonsFollowTheRow()
    {
        // Without a GitHub address the gap holds the place of the globe, so the last button does
        // not move. The retired project below has an address and shows the globe there, and its
        // last button changes from zzz to the return arrow.
        QCOMPARE(buttonTexts(localCell(Project(u"a"_qs), TableColumn::Actions)),
                 u"folder terminal pencil.and.scribble (gap) zzz"_qs);
        QCOMPARE(buttonTexts(
                     localCell(Project(u"a"_qs).retired().github(u"https://github.com/me/a"_qs), TableColumn::Actions)),
                 u"folder terminal pencil.and.scribble globe arrow.uturn.backward"_qs);
        // A repository that is not cloned has no folder to open, so the three local buttons are
        // missing.
        QCOMPARE(buttonTexts(TableCells::cell(TableRow::remote(repo(u"a"_qs, true)), {}, TableColumn::Actions)),
                 u"globe arrow.down.circle archivebox trash"_qs);
    }

    void selectCellCarriesTheSelection()
    {
        RowFacts ticked;
        ticked.selected = true;
        const TableCell cell = localCell(Project(u"atlas"_qs), TableColumn::Select, ticked);
        QCOMPARE(cell.kind, TableCell::Kind::Check);
        QVERIFY(cell.checked);
        QCOMPARE(cell.accessible, u"Select atlas for the deep analysis"_qs);
        // Repositories get no checkbox at all: the cell is of kind Empty, not an unticked Check.
        QCOMPARE(TableCells::cell(TableRow::remote(repo(u"a"_qs)), {}, TableColumn::Select).kind,
                 TableCell::Kind::Empty);
    }

    void rowIdentity()
    {
        const TableRow local = TableRow::local(Project(u"atlas"_qs));
        // Local ids are the bare UUID in upper case, and the control id is the same. For a
        // repository the two differ: the row id puts "gh-" before the slug, the control id is the
        // slug alone.
        QCOMPARE(local.id(), idOf(u"atlas"_qs).toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(local.controlId(), local.id());
        const TableRow remote = TableRow::remote(repo(u"zeta"_qs));
        QCOMPARE(remote.id(), u"gh-me/zeta"_qs);
        QCOMPARE(remote.controlId(), u"me/zeta"_qs);
    }
};

TAVRIN_TEST(TableCellsTest)
#include "TableCellsTest.moc"
