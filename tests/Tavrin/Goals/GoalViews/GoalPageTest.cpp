/*
 * Checks what the page of a single goal shows and how it follows changes in the stores. A test
 * fills the fixture's project cache, adds a goal with project paths and builds a GoalPage from
 * both stores and the goal's id. The helpers then read the page through its child widgets: the
 * action buttons, the labels and the list of warnings. Later changes go through the stores, and
 * the updated signal tells how often the page redrew.
 */
#include "Tavrin/Goals/Views/GoalPage.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Goals/GoalViews/GoalViewsFixture.h"
#include "tests/support/LabelTexts.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace tavrin;

namespace {

// The page's row of actions; empty without one.
QList<LinkButton*> actionButtons(const QWidget& page)
{
    // The row is found by its object name; a page whose goal is gone has no such row, and callers
    // then get an empty list.
    const auto* row = page.findChild<QWidget*>(QStringLiteral("goalActions"));
    return row ? row->findChildren<LinkButton*>() : QList<LinkButton*>();
}

QStringList buttonTexts(const QWidget& page)
{
    QStringList texts;
    for (const LinkButton* button : actionButtons(page))
        texts << button->text();
    return texts;
}

// `count` cached projects "p0", "p1", … in "/w/p0", "/w/p1", …
std::vector<FolderCache> numberedProjects(int count)
{
    // Row i has the path "/w/p" followed by i, so a test can tell from the index whether a goal
    // holds it. The ids are new on each call; to replace a row, a test changes a copy of it and so
    // keeps its id.
    std::vector<FolderCache> rows;
    for (int index = 0; index < count; ++index) {
        FolderCache row;
        row.id = QUuid::createUuid();
        row.displayName = QStringLiteral("p%1").arg(index);
        row.path = QStringLiteral("/w/p%1").arg(index);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The warning lines the page shows above the goal; none while they are out of sight.
QStringList shownWarnings(const QWidget& page)
{
    const auto* list = page.findChild<RowListView*>();
    QStringList said;
    // isHidden() asks whether the list itself was hidden. isVisible() would not do, because it is
    // false for every child of a page that was never shown.
    if (!list || list->isHidden())
        return said;
    for (const ListRow& row : list->rows().rows())
        if (row.kind == ListRow::Kind::warning)
            said << row.title;
    return said;
}

} // namespace

class GoalPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A goal the file did not take is gone at the next start: its own page says so above it, as
    // the goals' lists do, until a write succeeds.
    void aGoalNotSavedSaysSoOnItsPage()
    {
        test::GoalViewsFixture fixture;
        // A file where the support folder should be: the goals cannot be written.
        const QString folder = QFileInfo(GoalStore::goalsFilePath()).absolutePath();
        // The folder has to go first, since a file cannot be created under the name of an existing
        // directory.
        QVERIFY(QDir(folder).removeRecursively());
        test::writeFile(folder, "in the way");
        // The write fails, but the goal is still held in memory, so the page can show it together
        // with the warning.
        const Goal lost = fixture.add(QStringLiteral("G2-new"), "2026-12-14 00:00");
        GoalPage page(fixture.store(), fixture.goals(), lost.id);
        QVERIFY(test::labelTexts(page).contains(QStringLiteral("G2-new")));
        QStringList said = shownWarnings(page);
        // The count is checked first, because front() on an empty list is undefined.
        QVERIFY2(said.size() == 1, qPrintable(said.join(u'|')));
        QVERIFY2(said.front().startsWith(QStringLiteral("⚠️ Goals not saved (")), qPrintable(said.front()));

        // With the file out of the way the folder can be made again. Adding a different goal is
        // enough to clear the warning, since one write covers the goals as a whole.
        QVERIFY(QFile::remove(folder));
        fixture.add(QStringLiteral("Next"), "2026-12-21 00:00");
        QCOMPARE(shownWarnings(page), QStringList());
        QVERIFY(page.findChild<RowListView*>()->isHidden());
    }

    void anOpenGoalWithItsProjects()
    {
        test::GoalViewsFixture fixture;
        FolderCache atlas;
        atlas.id = QUuid::createUuid();
        atlas.displayName = QStringLiteral("Atlas");
        atlas.path = QStringLiteral("/w/atlas");
        // The twin shares the path and differs in id and name, so the path alone does not settle
        // which project is opened.
        FolderCache twin = atlas;
        twin.id = QUuid::createUuid();
        twin.displayName = QStringLiteral("Atlas copy");
        fixture.store().setCachedFolders({atlas, twin});
        // The second path belongs to no cached project.
        const Goal goal = fixture.add(QStringLiteral("Launch"), "2026-12-14 00:00",
                                      {QStringLiteral("/w/atlas"), QStringLiteral("/old/zeta")});
        GoalPage page(fixture.store(), fixture.goals(), goal.id);
        QCOMPARE(buttonTexts(page),
                 (QStringList{QStringLiteral("Reached"), QStringLiteral("+14 Days"), QStringLiteral("Change…"),
                              QStringLiteral("Calendar")}));
        const QStringList labels = test::labelTexts(page);
        QVERIFY2(labels.contains(QStringLiteral("5 days left")), qPrintable(labels.join(u'|')));
        QVERIFY(labels.contains(QStringLiteral("Monday, December 14, 2026")));
        // Each of the goal's two paths gets a line, known or not.
        QCOMPARE(page.findChildren<PageLine*>().size(), 2);
        // The first project with the path is the one opened.
        const auto lines = page.findChildren<PageLine*>();
        QVERIFY(lines.size() == 2);
        auto* open = lines.first()->findChild<QAbstractButton*>();
        QVERIFY(open);
        open->click();
        // The selection holds the project's id in upper case without braces, so the expected value
        // is put in that form.
        QCOMPARE(fixture.store().state().mainSelection,
                 std::optional(atlas.id.toString(QUuid::WithoutBraces).toUpper()));
        // The line for "/old/zeta" has no project to open and therefore no button.
        QVERIFY(!lines.last()->findChild<QAbstractButton*>());

        // The page follows the goal.
        actionButtons(page).first()->click(); // Reached
        // The buttons are looked up again after the click, because a reached goal loses "Reached"
        // and "+14 Days".
        QCOMPARE(buttonTexts(page), (QStringList{QStringLiteral("Change…"), QStringLiteral("Calendar")}));
        actionButtons(page).last()->click();
        QCOMPARE(fixture.store().state().mainSelection, std::optional(QStringLiteral("calendar")));
    }

    // A scan replaces every row, one after another: the page hears of them together and
    // redraws the one line that reads differently, once.
    void aScanOfAThousandProjectsRefreshesThePageOnce()
    {
        test::GoalViewsFixture fixture;
        const std::vector<FolderCache> rows = numberedProjects(1000);
        fixture.store().setCachedFolders(rows);
        const Goal goal = fixture.add(QStringLiteral("Launch"), "2026-12-14 00:00", {QStringLiteral("/w/p500")});
        GoalPage page(fixture.store(), fixture.goals(), goal.id);
        QSignalSpy updated(&page, &GoalPage::updated);
        QSignalSpy projects(&fixture.store(), &WibbeltStore::projectsChanged);
        // While isScanning is set the replaced rows are collected; setting it back to false below
        // sends them as a single signal.
        fixture.store().set(&StoreState::isScanning, true);
        for (FolderCache row : rows) {
            // All thousand names change, so all thousand ids are reported, though only p500
            // appears on the page.
            row.displayName += QStringLiteral(" scanned");
            fixture.store().cache().replaceRow(std::move(row));
        }
        fixture.store().set(&StoreState::isScanning, false);
        QCOMPARE(projects.size(), 1);
        QCOMPARE(projects.first().first().value<ProjectRows>().ids.size(), 1000);
        QCOMPARE(updated.size(), 1);
        QVERIFY(test::labelTexts(page).contains(QStringLiteral("Project: p500 scanned")));
    }

    // The page stays as it is around a change: the focused button keeps the focus and the
    // column its scroll position, whether the change is to another project or to its own.
    void focusAndScrollSurviveAProjectChange()
    {
        test::GoalViewsFixture fixture;
        // The goal takes the first 60 of the 80 projects: row 10 is on the page and row 70 is not.
        const std::vector<FolderCache> rows = numberedProjects(80);
        fixture.store().setCachedFolders(rows);
        QStringList paths;
        for (int index = 0; index < 60; ++index)
            paths << rows[size_t(index)].path;
        const Goal goal = fixture.add(QStringLiteral("Launch"), "2026-12-14 00:00", paths);
        // The scroll area takes ownership of the page. It is declared after the fixture, so both
        // are destroyed before the stores the page refers to.
        QScrollArea column;
        column.setWidgetResizable(true);
        auto* page = new GoalPage(fixture.store(), fixture.goals(), goal.id);
        column.setWidget(page);
        column.resize(500, 300);
        column.show();
        column.activateWindow();
        // A widget reports focus only in an active window, so the test waits for that before
        // setting it.
        QVERIFY(QTest::qWaitForWindowActive(&column));
        QScrollBar* scroll = column.verticalScrollBar();
        // The layout settles in the event loop. Until the range exceeds 200, setValue(200) would
        // be clamped to a smaller value.
        QTRY_VERIFY(scroll->maximum() > 200);
        scroll->setValue(200);
        // This pointer is used again after both changes, so the page must keep this very button
        // and not build a new one.
        LinkButton* calendar = actionButtons(*page).last();
        QCOMPARE(calendar->text(), QStringLiteral("Calendar"));
        calendar->setFocus();
        QTRY_VERIFY(calendar->hasFocus());
        QSignalSpy updated(page, &GoalPage::updated);

        FolderCache other = rows[70];
        other.displayName = QStringLiteral("renamed elsewhere");
        fixture.store().cache().replaceRow(other);
        // Lets queued work run before counting, so that a late redraw would be caught.
        QCoreApplication::processEvents();
        QCOMPARE(updated.size(), 0);
        FolderCache own = rows[10];
        own.displayName = QStringLiteral("renamed here");
        fixture.store().cache().replaceRow(own);
        QCoreApplication::processEvents();
        // One redraw for the page's own project; focus and scroll position are checked after it,
        // when they could have been lost.
        QCOMPARE(updated.size(), 1);
        QVERIFY(test::labelTexts(*page).contains(QStringLiteral("Project: renamed here")));
        QVERIFY(calendar->hasFocus());
        QCOMPARE(scroll->value(), 200);
    }

    void aGoneGoalSaysSo()
    {
        test::GoalViewsFixture fixture;
        // No goal has this fresh id, so the page shows its message and no row of actions.
        GoalPage page(fixture.store(), fixture.goals(), QUuid::createUuid());
        QVERIFY(test::labelTexts(page).contains(QStringLiteral("This goal no longer exists.")));
        QVERIFY(buttonTexts(page).isEmpty());
    }
};

TAVRIN_TEST(GoalPageTest)
#include "GoalPageTest.moc"
