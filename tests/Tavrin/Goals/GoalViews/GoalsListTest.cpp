/*
 * Checks the list of goals: its sections and subtitles, the warnings above them, the link for a
 * new goal below them, the selection it makes by itself, and the quick actions on each open line.
 * Goals reach it through the store, and clicks on it come back as changes to the store, which the
 * tests read again. Selection is shared state in WibbeltStore, so several tests set it, or the
 * main list, before or after the list is built. Dates count from the fixture's Wednesday, 9
 * December 2026.
 */
#include "Tavrin/Goals/Views/GoalsList.h"
#include "Tavrin/Goals/Views/GoalRows.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Goals/GoalViews/GoalViewsFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace tavrin;

namespace {

// Only the name and path matter to the tests: a goal refers to its project by path, and the list
// shows the name cached for it.
FolderCache listProject(const QString& name, const QString& path)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = path;
    return row;
}

// Presses a row's button as a mouse would. If the button is missing, QVERIFY2 records the failure
// but leaves only this helper, so the calling test runs on.
void clickAction(GoalsList& list, const QString& key, const QString& action)
{
    // Looked up again at each call, because an action may have moved the row to another section
    // since the last click.
    const QRect button = list.actionButtonRect(key, action);
    QVERIFY2(!button.isEmpty(), qPrintable(action));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, button.center());
}

} // namespace

// The list refers to the fixture's stores, so each test declares the fixture first and the list is
// destroyed before it.
class GoalsListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sectionsRowsAndSubtitles()
    {
        test::GoalViewsFixture fixture;
        // One project is cached and one is not: "/w/atlas" is shown as "Atlas", while "/gone/zeta"
        // falls back to the last part of its path.
        fixture.store().setCachedFolders({listProject(QStringLiteral("Atlas"), QStringLiteral("/w/atlas"))});
        // Added in another order than the one expected, so the list has to sort them into sections
        // by itself.
        fixture.add(QStringLiteral("Reached one"), "2026-12-01 00:00", {}, true);
        fixture.add(QStringLiteral("Ship the beta"), "2026-12-11 00:00",
                    {QStringLiteral("/w/atlas"), QStringLiteral("/gone/zeta")});
        fixture.add(QStringLiteral("Late"), "2026-12-07 00:00");
        GoalsList list(fixture.store(), fixture.goals());
        // The 7th is 2 days before the fixture's day and the 11th is 2 days after it, within the
        // same week. The link for a new goal closes the list.
        QCOMPARE(
            list.texts(),
            (QStringList{QStringLiteral("Overdue"), QStringLiteral("Late"),
                         QStringLiteral("Mon, Dec 7 · 2 days overdue"), QStringLiteral("This week"),
                         QStringLiteral("Ship the beta"), QStringLiteral("Fri, Dec 11 · 2 days left · Atlas, zeta"),
                         QStringLiteral("Reached"), QStringLiteral("Reached one"),
                         QStringLiteral("Tue, Dec 1 · reached"), QStringLiteral("New Goal…")}));
        const std::vector<ListRow>& rows = list.rows().rows();
        // Row 0 is the heading "Overdue" and row 1 its goal. Here the quick actions are buttons of
        // the line itself.
        QCOMPARE(rows[1].actions,
                 RowAction::offered(
                     QStringList{QStringLiteral("Reached"), QStringLiteral("+14 Days"), QStringLiteral("Change…")}));
        // The last row is the link, so the one before it is the reached goal, which has nothing
        // left to offer.
        QVERIFY(rows[rows.size() - 2].actions.isEmpty()); // the reached goal
        QCOMPARE(rows.back().kind, ListRow::Kind::link);
        // The first route skips the heading and belongs to the first goal shown.
        QCOMPARE(GoalRows::firstRoute(fixture.goals(), fixture.goals().now()), std::optional(rows[1].route));
    }

    void noGoalSaysSoAndSelectsNothing()
    {
        test::GoalViewsFixture fixture;
        // The fixture can mark a goal reached only on 8 December, so it is laid in open and given
        // an earlier day below.
        fixture.add(QStringLiteral("Long ago"), "2026-09-01 00:00", {}, false);
        Goal old = fixture.goals().goals().front();
        old.reachedAt = fixture.at("2026-10-01 00:00"); // dropped from the timeline after 30 days
        // Saved under the same id, this replaces the open goal. Reached on 1 October, it is 69
        // days back, well past the 30.
        fixture.goals().saveGoal(old);
        GoalsList list(fixture.store(), fixture.goals());
        list.resize(400, 500);
        list.show();
        QCOMPARE(list.texts(),
                 (QStringList{QStringLiteral("No goal yet. What do you want to reach, and by when?"),
                              QStringLiteral("New Goal…")}));
        // The link for a new goal is a row too, but it is not selected in place of a goal.
        QVERIFY(!fixture.store().state().mainSelection);
    }

    // A goal the file held and could not read is named above the list, not only on the
    // status line, which moves on.
    void anUnreadableGoalIsSaidAboveTheList()
    {
        test::GoalViewsFixture fixture;
        // Valid JSON, but the entry has nothing besides its text, so the file is read and this one
        // entry is skipped.
        test::writeFile(GoalStore::goalsFilePath(), "[{\"text\":\"Bad\"}]");
        // The store was attached before the file was written, so it has to read it now.
        fixture.goals().loadGoals();
        // Replaces the message on the status line before the list is built, so the warning must
        // come from the goal store.
        fixture.store().reportStatus(lcStore(), QStringLiteral("Something else"));
        GoalsList list(fixture.store(), fixture.goals());
        const QStringList texts = list.texts();
        // The warning, the line that there is no goal, and the link.
        QCOMPARE(texts.size(), 3);
        QVERIFY2(texts[0].startsWith(QStringLiteral("⚠️ Goals file: 1 unreadable entry skipped, kept as ")),
                 qPrintable(texts[0]));
        QCOMPARE(texts[1], QStringLiteral("No goal yet. What do you want to reach, and by when?"));
    }

    // A goal the file could not take is named above the list, which the status line's next
    // message would hide: it is in memory only, gone at the next start, until a write succeeds.
    void aGoalNotSavedIsSaidAboveTheList()
    {
        test::GoalViewsFixture fixture;
        // Built before the write fails, so the list has to pick up the warning while it stands,
        // not just when it is made.
        GoalsList list(fixture.store(), fixture.goals());
        const QString folder = QFileInfo(GoalStore::goalsFilePath()).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());
        // As long as this file stands, the folder cannot be created and no goal can be written.
        test::writeFile(folder, "in the way"); // a file where the goals' folder belongs
        fixture.add(QStringLiteral("Unsaved"), "2026-12-20 00:00");
        // Frees the path for the later save; the warning stays until that save has succeeded.
        QVERIFY(QFile::remove(folder));
        fixture.store().reportFailure(lcStore(), QStringLiteral("Jcode not found"));
        QStringList texts = list.texts();
        QVERIFY2(texts.front().startsWith(QStringLiteral("⚠️ Goals not saved (")), qPrintable(texts.join(u'|')));
        // The goal that could not be written is still listed from memory, together with the
        // warning.
        QVERIFY(texts.contains(QStringLiteral("Unsaved")));
        // This write succeeds and ends the warning, with no reload in between.
        fixture.add(QStringLiteral("Saved"), "2026-12-21 00:00");
        texts = list.texts();
        QVERIFY2(!texts.join(u'|').contains(QStringLiteral("not saved")), qPrintable(texts.join(u'|')));
    }

    // Goals an earlier reading set aside (an older build could not read them) are not in the
    // list: the list names the copy and how to take them back, and says nothing once it is gone.
    void goalsSetAsideEarlierAreNamedAboveTheList()
    {
        test::GoalViewsFixture fixture;
        const QString path = GoalStore::goalsFilePath();
        // The goals file itself is empty and readable, so the only thing to report is the copy
        // beside it.
        test::writeFile(path, "[]");
        test::writeFile(path + QStringLiteral(".unreadable-1767100000"), "[{\"text\":\"Kept aside\"}]");
        fixture.goals().loadGoals();
        GoalsList list(fixture.store(), fixture.goals());
        QStringList texts = list.texts();
        // The note, the line that there is no goal, and the link: the entry inside the copy does
        // not appear as a goal.
        QCOMPARE(texts.size(), 3);
        QVERIFY2(texts[0].startsWith(QStringLiteral("⚠ Goals an earlier reading could not read are kept in ")
                                     + QFileInfo(path).fileName() + QStringLiteral(".unreadable-1767100000 beside ")),
                 qPrintable(texts[0]));
        QVERIFY2(texts[0].contains(QStringLiteral("copy its entries back")), qPrintable(texts[0]));
        QCOMPARE(texts[1], QStringLiteral("No goal yet. What do you want to reach, and by when?"));
        // The goals are loaded again after the copy is removed, and that reading finds nothing
        // more to name.
        QVERIFY(QFile::remove(path + QStringLiteral(".unreadable-1767100000")));
        fixture.goals().loadGoals();
        texts = list.texts();
        QCOMPARE(texts.front(), QStringLiteral("No goal yet. What do you want to reach, and by when?"));
    }

    // "New Goal…" stands below everything and asks for the editor with a new goal, afresh on
    // every click.
    void newGoalBelowTheListAsksForTheEditor()
    {
        test::GoalViewsFixture fixture;
        fixture.add(QStringLiteral("Ten customers"), "2026-12-20 00:00");
        GoalsList list(fixture.store(), fixture.goals());
        list.resize(500, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.rows().rows().back().key, GoalRows::newGoalKey());
        clickAction(list, GoalRows::newGoalKey(), QStringLiteral("New Goal…"));
        // Kept as a copy, since the second click puts a new request in its place.
        const std::optional<GoalSheetRequest> first = fixture.goals().goalSheet();
        QVERIFY(first);
        // Neither a goal nor a project is filled in: the editor starts empty.
        QVERIFY(!first->goal);
        QVERIFY(!first->project);
        clickAction(list, GoalRows::newGoalKey(), QStringLiteral("New Goal…"));
        // A new id at each click lets a second request be told from the first, although both ask
        // for the same thing.
        QVERIFY(fixture.goals().goalSheet()->id != first->id);
        QCOMPARE(fixture.goals().goals().size(), std::size_t(1)); // nothing is written here
    }

    void selectsTheFirstGoalOnlyWhileNothingIsSelected()
    {
        test::GoalViewsFixture fixture;
        const Goal first = fixture.add(QStringLiteral("First"), "2026-12-12 00:00");
        // Set before the list is built and shown, so the list finds a selection that is not its
        // own and has to leave it alone.
        fixture.store().setMainSelection(QStringLiteral("calendar"));
        GoalsList list(fixture.store(), fixture.goals());
        list.resize(400, 500);
        list.show();
        QCOMPARE(fixture.store().state().mainSelection, std::optional(QStringLiteral("calendar")));
        // With the selection gone, the list on screen puts its first goal there; the check waits,
        // since that may take a turn of the event loop.
        fixture.store().setMainSelection(std::nullopt);
        QTRY_COMPARE(fixture.store().state().mainSelection, std::optional(first.selectionKey()));
    }

    // Leaving the list for another: the goals list, still on screen until the window replaces
    // it, does not put its first goal under the new list.
    void aListLeftSelectsNothingUnderTheNextOne()
    {
        test::GoalViewsFixture fixture;
        const Goal first = fixture.add(QStringLiteral("First"), "2026-12-12 00:00");
        fixture.store().set(&StoreState::mainList, MainList::Ziele);
        GoalsList list(fixture.store(), fixture.goals());
        list.resize(400, 500);
        list.show();
        // The list must have made its own selection first; otherwise the empty selection at the
        // end would prove nothing.
        QTRY_COMPARE(fixture.store().state().mainSelection, std::optional(first.selectionKey()));
        {
            // Both changes belong to one batch, which ends with this scope, so the switch of lists
            // and the cleared selection are settled before events are processed.
            const WibbeltStore::Batch batch(fixture.store());
            fixture.store().set(&StoreState::mainList, MainList::Todos);
            fixture.store().setMainSelection(std::nullopt);
        }
        // Gives a selection put off to the event loop its chance to happen. A waiting comparison
        // would pass at once and miss it.
        QCoreApplication::processEvents();
        QCOMPARE(fixture.store().state().mainSelection, std::nullopt);
    }

    void quickActionsChangeTheGoalInPlace()
    {
        test::GoalViewsFixture fixture;
        // Due on 1 December, so the goal is 8 days overdue when the actions begin.
        const Goal goal = fixture.add(QStringLiteral("Ten customers"), "2026-12-01 00:00");
        GoalsList list(fixture.store(), fixture.goals());
        list.resize(500, 500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // For an overdue goal the 14 days count from today: 9 December gives the 23rd, where
        // counting from the old day would give the 15th.
        clickAction(list, goal.selectionKey(), QStringLiteral("+14 Days"));
        QCOMPARE(fixture.goals().goals().front().due, fixture.at("2026-12-23 00:00"));
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("Goal moved to Dec 23, 2026"));
        // The row was rebuilt from the changed goal: 23 December is a Wednesday, 14 days ahead.
        QVERIFY(list.texts().contains(QStringLiteral("Wed, Dec 23 · 14 days left")));
        // The goal now stands in another section, but its key is the same, so the helper still
        // finds it.
        clickAction(list, goal.selectionKey(), QStringLiteral("Change…"));
        QCOMPARE(fixture.goals().goalSheet()->goal->id, goal.id);
        clickAction(list, goal.selectionKey(), QStringLiteral("Reached"));
        QVERIFY(fixture.goals().goals().front().reached());
        // Once reached, the goal loses its buttons, the one just clicked included.
        QVERIFY(list.actionButtonRect(goal.selectionKey(), QStringLiteral("Reached")).isEmpty());
    }
};

TAVRIN_TEST(GoalsListTest)
#include "GoalsListTest.moc"
