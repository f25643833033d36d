/*
 * Opens projects in the main window through a test shell and checks what the project page shows,
 * what it hides and what its buttons do. A typical test builds a PageShell, prepares its store,
 * record or doorman, calls openPage(), then changes the store or clicks something and looks at the
 * same page object again. Effects that arrive through the event loop are awaited with the QTRY
 * macros, direct ones are compared at once. Some tests build a single section without the page,
 * and the screen tests resize the window, save pictures and look for cut-off texts. Fold states
 * live in ViewState, outside the shells, so init() clears them before a test starts.
 */
#include "Tavrin/Projects/Views/ProjectPage.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/ProjectCalloutsSection.h"
#include "Tavrin/Callouts/Views/VaultSection.h"
#include "Tavrin/DesignKit/FoldingSection.h"
#include "Tavrin/DesignKit/HoverButton.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageFold.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/Doorman/Views/RunningSection.h"
#include "Tavrin/Doorman/Views/TwinSection.h"
#include "Tavrin/Doorman/Views/UnsavedSection.h"
#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/Views/CostLine.h"
#include "Tavrin/Projects/Views/CostSection.h"
#include "Tavrin/Projects/Views/NextStepsList.h"
#include "Tavrin/Projects/Views/PickUpSection.h"
#include "Tavrin/Projects/Views/RorarodorSection.h"
#include "Tavrin/Steering/FocusStore.h"
#include "Tavrin/Steering/Views/WorkStepButtons.h"
#include "Tavrin/Store/ProjectCache.h"
#include "common/Defaults.h"
#include "tests/Tavrin/Projects/Costs/CostReports.h"
#include "tests/Tavrin/Projects/Page/Views/PageShell.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;

namespace {

// Null means that the detail column has no page or one of another type, since qobject_cast returns
// null for both. Tests use that null to check that no project page is shown. The main window must
// exist, so a PageShell has to be built before this is called.
ProjectPage* shownPage()
{
    return qobject_cast<ProjectPage*>(MainWindow::window()->detailColumn().page());
}

// Takes the Project route to the Overview tab and reads the page back at once, so the route has to
// switch within the call. For an id the store does not know the result is null, which two tests
// rely on.
ProjectPage* openPage(const QUuid& id)
{
    MainWindow::showProject(id, ProjectTab::Overview);
    return shownPage();
}

// Texts a person would find cut off: a one-line label or a button narrower than its text, a
// wrapped label lower than its lines, anything reaching past the right edge of the column.
QStringList cutOffTexts(const QWidget& page, const QWidget& viewport)
{
    QStringList cut;
    // Global coordinates, so that widgets at any depth of nesting can be compared with one edge.
    const int right = viewport.mapToGlobal(QPoint(viewport.width(), 0)).x();
    for (const QWidget* widget : page.findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the widget would be seen if the page were, so hidden sections
        // are skipped even while the page itself is not on screen.
        if (!widget->isVisibleTo(&page))
            continue;
        QString text;
        bool fits = true;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
            // A wrapped label may have any width, so its height is measured against what its lines
            // need at the width it has now. A one-line label is held to its preferred width
            // instead.
            fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                     : label->width() >= label->sizeHint().width();
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            text = button->text();
            fits = button->width() >= button->sizeHint().width();
        } else {
            // Containers and other widgets carry no text of their own here, so they are not
            // measured.
            continue;
        }
        if (text.isEmpty())
            continue;
        // One pixel of tolerance: with the viewport's edge at 1000, a widget ending at 1001 still
        // fits and one ending at 1002 counts as cut off.
        if (widget->mapToGlobal(QPoint(widget->width(), 0)).x() > right + 1)
            fits = false;
        // The first 40 characters are enough to find the widget and keep a joined failure message
        // readable. An empty list means that everything fits.
        if (!fits)
            cut.append(text.left(40));
    }
    return cut;
}

// The page's costs from a stand-in cost book: its items, one label per item, and a change signal.
class StandInCosts final : public QObject {
    Q_OBJECT
public:
    // Setting the items tells nobody. A test has to emit changed() afterwards for a section to
    // read them again.
    QStringList items;
    // Counts the calls of the line factory, which is how a test tells lines that were kept from
    // lines that were made again.
    int linesMade = 0;
Q_SIGNALS:
    void changed();

public:
    // The three functions capture this object, so it must outlive whatever uses them. The items
    // are read at the time of the call, not when costs() runs, and the path argument is ignored.
    ProjectPageCosts costs()
    {
        return {[this](const QString&) { return items; },
                [this](const QString&, const QString& id) -> QWidget* {
                    ++linesMade;
                    return new QLabel(id);
                },
                [this](QObject* receiver, std::function<void()> changed) {
                    // The receiver is the context of the connection, so Qt drops the callback when
                    // the receiver is destroyed and it cannot run on a section that is gone.
                    connect(this, &StandInCosts::changed, receiver, std::move(changed));
                }};
    }
};

// findChildren() does not look at visibility, so hidden buttons would be listed too. The lists
// compared with this therefore state which buttons exist and in which order.
QStringList stepTexts(const WorkStepButtons& steps)
{
    QStringList texts;
    for (const QPushButton* button : steps.findChildren<QPushButton*>())
        texts << button->text();
    return texts;
}

// Null when no button has exactly this text. Look the button up again after a change of Focus or
// In Progress, because the buttons are made again and an old pointer may no longer be valid.
QPushButton* stepButton(const WorkStepButtons& steps, const QString& text)
{
    for (QPushButton* button : steps.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Three more projects on Continue and In Progress, each put into Focus.
std::vector<QUuid> fillFocus(PageShell& shell, FocusStore& focus)
{
    // Focus holds three projects, so callers take the shell's own project out first. The ids come
    // back in the order of adding.
    std::vector<QUuid> ids;
    for (const QString& name : {u"Lighthouse"_qs, u"Quay"_qs, u"Pier"_qs}) {
        ids.push_back(QUuid::createUuid());
        shell.fixture.addProject(ids.back(), name, PageShell::fullRecord());
        focus.setFocus(ids.back(), true);
    }
    return ids;
}

// The tooltip expected on the disabled "Set Focus" button while the three places are taken.
const QString focusFull = u"Three projects are in Focus. Take one out first."_qs;

} // namespace

// The project page as the main window's Project route shows it.
class ProjectPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A fold's state is kept under a key without a project in it, so a fold opened in one test
        // would start open in the next. Storing a null value puts it back to closed. QtTest runs
        // init() before each data row as well.
        for (const char* key : {"fold.page.next", "fold.page.callouts", "fold.page.vault", "fold.page.rorarodor"})
            ViewState::store(QString::fromUtf8(key), QJsonValue());
    }

    void theRouteShowsTheProjectPageOnTheOverviewTab()
    {
        PageShell shell;
        ProjectPage* page = openPage(shell.full);
        QVERIFY(page);
        QCOMPARE(page->title(), u"Harbor"_qs);
        QCOMPARE(page->pathText(), u"~/dev/Harbor"_qs);
        QCOMPARE(page->whenLine(), u"last commit 3 days ago"_qs);
        QVERIFY(page->decisionBlock());
        QCOMPARE(page->decisionBlock()->titleText(), u"Decided: Continue"_qs);
        QVERIFY2(page->workLine().startsWith(u"In progress since "_qs), qPrintable(page->workLine()));

        // The pick-up block: the analysis is current, the project decided to continue.
        QCOMPARE(page->pickUp().text(), *ProjectPageTexts::reEntryText(fullPageReport()));
        // An empty note goes with a current analysis. storeChangesUpdateThePageInPlace() shows the
        // other case, where a newer commit brings a note and a further button.
        QCOMPARE(page->pickUp().note(), QString());
        QCOMPARE(page->pickUp().buttonTexts(), (QStringList{u"Continue in Claude Code"_qs, u"Full Report…"_qs}));
        // The click reaches the store directly, so the tab is compared without waiting. The column
        // drops the page later, which is why that check has to wait.
        page->pickUp().button(u"Full Report…"_qs)->click();
        QCOMPARE(shell.fixture.store().state().mainTab, ProjectTab::Bericht);
        // Another tab has no page until its feature supplies one.
        QTRY_VERIFY(!shownPage());
    }

    void nextStepsFoldIsClosedUntilOpenedAndStaysOpenForEveryProject()
    {
        PageShell shell;
        const QUuid other = QUuid::createUuid();
        shell.fixture.addProject(other, u"Lighthouse"_qs, PageShell::fullRecord());
        ProjectPage* page = openPage(shell.full);
        PageFold& fold = page->nextFold();
        QVERIFY(fold.isVisibleTo(page));
        QVERIFY(!fold.isOpen());
        QVERIFY(!fold.content()); // nothing built while closed
        // While closed, the fold shows the number of next steps as its summary. Once open, the
        // list itself tells that, so the summary is hidden.
        QCOMPARE(fold.section().summary(), u"4"_qs);
        QVERIFY(fold.section().summaryShown());
        // Toggling builds the content within the call, so the list can be read on the next lines
        // without waiting.
        fold.section().toggle();
        QVERIFY(!fold.section().summaryShown());
        auto* steps = qobject_cast<NextStepsList*>(fold.content());
        QVERIFY(steps);
        QCOMPARE(steps->titles(),
                 (QStringList{u"Fix the crash on start"_qs, u"Record the demo"_qs, u"Write the export dialog"_qs,
                              u"Sign the build"_qs}));
        // The key names the fold and not the project. That is why the second project's page below
        // comes up with the fold already open.
        QCOMPARE(ViewState::value(u"fold.page.next"_qs), QJsonValue(true));

        ProjectPage* second = openPage(other);
        QVERIFY(second && second != page);
        QVERIFY(second->nextFold().isOpen());
        QVERIFY(qobject_cast<NextStepsList*>(second->nextFold().content()));
        // Closing through the second page drops the content again and stores false, so the closed
        // state is remembered in the same way as the open one.
        second->nextFold().section().toggle();
        QVERIFY(!second->nextFold().content());
        QCOMPARE(ViewState::value(u"fold.page.next"_qs), QJsonValue(false));
    }

    // A change of the store reaches the parts that read it; the page and its other parts stay.
    void storeChangesUpdateThePageInPlace()
    {
        PageShell shell;
        ProjectPage* page = openPage(shell.full);
        // The first label and the pick-up section are remembered by address. Finding the same
        // pointers after the change shows that the page was updated and not built again.
        QLabel* title = page->findChild<QLabel*>();
        PickUpSection* pickUp = &page->pickUp();

        // A new commit after the analysis: the text steps back and "Analyze Again" comes.
        WibbeltData record = PageShell::fullRecord();
        // Sixty seconds ago is later than the analysis, which makes it outdated, and it gives the
        // "1 minute ago" expected further down.
        record.git.lastCommitDate = PortfolioDecision::iso(QDateTime::currentDateTimeUtc().addSecs(-60));
        record.decision = decision(Verdict::Park);
        // No other project was added here, so the front row is the one the page shows. The row is
        // copied and changed, and replaceRow() puts it back.
        FolderCache row = shell.fixture.store().state().cachedFolders.front();
        row.data = record;
        shell.fixture.store().cache().replaceRow(row);
        // The change arrives through the event loop, so the first check waits. The checks after it
        // do not, so the same update has to reach the pick-up block, the work line and the commit
        // line as well.
        QTRY_COMPARE(page->decisionBlock()->titleText(), u"Decided: Park"_qs);
        QCOMPARE(shownPage(), page);
        QCOMPARE(page->findChild<QLabel*>(), title);
        QCOMPARE(&page->pickUp(), pickUp);
        QVERIFY2(page->pickUp().note().startsWith(u"From the analysis of "_qs), qPrintable(page->pickUp().note()));
        QCOMPARE(page->pickUp().buttonTexts(),
                 (QStringList{u"Start with Claude"_qs, u"Analyze Again"_qs, u"Full Report…"_qs}));
        QCOMPARE(page->workLine(), QString()); // only a Continue has one
        QCOMPARE(page->whenLine(), u"last commit 1 minute ago"_qs);

        // A report without roadmap drops the fold.
        record.report->roadmap.reset();
        // The record still carries the new commit and the Park decision. The roadmap is the one
        // thing that differs from the previous row, so the fold can only go because of it.
        row.data = record;
        shell.fixture.store().cache().replaceRow(row);
        QTRY_VERIFY(!page->nextFold().isVisibleTo(page));
    }

    void aProjectWithoutRecordShowsWhatItCan()
    {
        PageShell shell;
        const QUuid bare = QUuid::createUuid();
        // Added without a record, so there is no Git scan, analysis or decision to show.
        shell.fixture.addProject(bare, u"Sketch"_qs);
        ProjectPage* page = openPage(bare);
        QVERIFY(page);
        QCOMPARE(page->whenLine(), u"No Git scan yet"_qs);
        QCOMPARE(page->pickUp().text(), u"Not analyzed yet."_qs);
        QCOMPARE(page->pickUp().buttonTexts(), (QStringList{u"Start Deep Analysis"_qs, u"Full Report…"_qs}));
        for (QWidget* section :
             std::initializer_list<QWidget*>{&page->nextFold(), page->findChild<TwinSection*>(),
                                             page->findChild<UnsavedSection*>(), page->findChild<RunningSection*>()}) {
            // These sections exist on the page even with nothing to show. Finding them first keeps
            // a missing section from passing as a hidden one.
            QVERIFY(section);
            QVERIFY(!section->isVisibleTo(page));
        }
        // Unlike the sections above, the cost section is absent and not just hidden, because
        // nothing in this shell supplies costs. A shell built with std::nullopt has one.
        QVERIFY(!page->costs());
        QVERIFY(openPage(QUuid::createUuid()) == nullptr); // an unknown project has no page
    }

    // The rounds' view comes from the sharpening loop's feature; the page places it in its fold.
    void theSharpeningFoldCountsRounds()
    {
        ProjectRouteParts parts;
        parts.sharpening = [](const Rorarodor& loop) -> QWidget* {
            // The text contains the number of rounds, so a view left over from an older record can
            // be told from a new one.
            return new QLabel(QString::number(loop.rounds.size()) + u" rounds"_qs);
        };
        PageShell shell(parts);
        ProjectPage* page = openPage(shell.full);
        // The fold exists as soon as a sharpening view is supplied, and it stays hidden until the
        // record has a loop.
        QVERIFY(page->sharpeningFold());
        QVERIFY(!page->sharpeningFold()->isVisibleTo(page)); // no loop yet

        WibbeltData record = PageShell::fullRecord();
        record.rorarodor = Rorarodor{};
        // Two default rounds are enough, since the fold and the view here use nothing but their
        // number.
        record.rorarodor->rounds.resize(2);
        FolderCache row = shell.fixture.store().state().cachedFolders.front();
        row.data = record;
        shell.fixture.store().cache().replaceRow(row);
        QTRY_VERIFY(page->sharpeningFold()->isVisibleTo(page));
        QCOMPARE(page->sharpeningFold()->section().summary(), u"2"_qs);
        page->sharpeningFold()->section().toggle();
        QCOMPARE(qobject_cast<QLabel*>(page->sharpeningFold()->content())->text(), u"2 rounds"_qs);
        QCOMPARE(ViewState::value(u"fold.page.rorarodor"_qs), QJsonValue(true));

        record.rorarodor->rounds.resize(3);
        row.data = record;
        shell.fixture.store().cache().replaceRow(row);
        // content() is asked again on each try, because an update may put a new widget in place of
        // the old one. The fold stays open throughout, so this covers a change under an open fold.
        QTRY_COMPARE(qobject_cast<QLabel*>(page->sharpeningFold()->content())->text(), u"3 rounds"_qs);
        QVERIFY(!openPage(QUuid::createUuid())); // and no page at all for an unknown project
    }

    // The callouts' view comes from the callout feature; the fold shows while it has something
    // to show and follows the callouts.
    void theCalloutsFoldFollowsTheCallouts()
    {
        PageShell shell;
        // The callout store is attached before the page opens, so that the page has callouts to
        // follow.
        CalloutStore& callouts = shell.fixture.store().attach<CalloutStore>();
        ProjectPage* page = openPage(shell.full);
        auto* fold = page->findChild<PageFold*>(u"projectCallouts"_qs);
        QVERIFY(fold);
        QVERIFY(!fold->isVisibleTo(page));
        // The vocabulary is kept under the project's path. A single alias is enough to give the
        // fold something to show, and the page follows within the call, so the next check does not
        // wait.
        callouts.para().changePara([&shell](ParaBook& book) {
            ParaBook::Vocab vocab;
            vocab.aliases = {u"port"_qs};
            book.vocab.insert(shell.pathOf(shell.full), vocab);
        });
        QVERIFY(fold->isVisibleTo(page));
        fold->section().toggle();
        const auto* section = qobject_cast<ProjectCalloutsSection*>(fold->content());
        QVERIFY(section);
        // The alias list holds just "port". The project's own name is put in front of it by the
        // section.
        QVERIFY(section->texts().contains(u"Recognized as: Harbor, port"_qs));
    }

    void runningWorkShowsWithItsStops()
    {
        PageShell shell;
        const QString path = shell.pathOf(shell.full);
        shell.running->snapshot.at = QDateTime::currentDateTimeUtc();
        // The second server's folder begins with the same characters as the project's, as in
        // "Harbor-other" against "Harbor", but it is another folder. A plain prefix comparison
        // would count it, and the page would list three lines instead of two.
        shell.running->snapshot.servers = {{4242, u"vite"_qs, {5173}, path, u"Harbor"_qs},
                                           {4343, u"vite"_qs, {4000}, path + u"-other"_qs, u"Other"_qs}};
        shell.running->snapshot.containers = {{u"c0ffee"_qs, u"db"_qs, path, u"Harbor"_qs}};
        ProjectPage* page = openPage(shell.full);
        auto* shown = page->findChild<RunningSection*>();
        QVERIFY(shown);
        RunningSection& running = *shown;
        // The snapshot is filled already, but the doorman has not read it yet, so the section
        // stays hidden.
        QVERIFY(!running.isVisibleTo(page));
        shell.fixture.store();
        // The comma expression asks for a refresh on each try and then checks the section, for up
        // to five seconds.
        QTRY_VERIFY_WITH_TIMEOUT((shell.doorman.refreshRunning(), running.isVisibleTo(page)), 5000);
        QCOMPARE(running.lines().size(), size_t(2));
        QCOMPARE(running.lines()[0].text, u"vite :5173"_qs);
        QCOMPARE(running.lines()[1].text, u"Docker: db"_qs);
        QVERIFY(running.stopAllButton()->isVisibleTo(&running));
        // Tonight's check finds the running work: the page lists it as not saved yet.
        shell.doorman.checkEvening();
        auto* unsaved = page->findChild<UnsavedSection*>();
        QVERIFY(unsaved);
        QTRY_VERIFY(unsaved->isVisibleTo(page));
        // The project's folder is not there: git could not run in it, and the summary says why.
        QCOMPARE(unsaved->summary(), u"git could not run in "_qs + path + u" (no such folder) · 2 servers running"_qs);
        QVERIFY(!unsaved->saveButton()->isVisibleTo(page)); // nothing known to commit

        // The rows need a real size and a shown window before an action button has a rectangle
        // that can be clicked.
        page->resize(1000, 1400);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        RowListView& lines = running.list();
        QCOMPARE(lines.rows().texts(), (QStringList{u"vite :5173"_qs, u"Docker: db"_qs}));
        // The current row is put on the container, the second line, before the first line's server
        // is stopped. A selection kept by row number would go wrong if the first line left, one
        // kept by key does not.
        lines.setCurrentIndex(lines.rows().indexOfKey(u"docker"_qs));
        const QRect stop = lines.actionButtonRect(u"pid-4242"_qs, u"Stop"_qs);
        // An empty rectangle would mean that the row or its "Stop" action was not found, and the
        // click would land nowhere useful.
        QVERIFY(!stop.isEmpty());
        QTest::mouseClick(lines.viewport(), Qt::LeftButton, {}, stop.center());
        // Exactly one pid may be recorded: the clicked server's, and not that of the server in the
        // neighbouring folder.
        QTRY_COMPARE(shell.running->stoppedPids(), std::vector<qint64>{4242});
        QTRY_VERIFY(shell.fixture.store().state().statusLine().contains(u"vite stopped"_qs));
        // The lines follow what runs in place: the one the keys are on stays.
        QCOMPARE(lines.currentIndex().data(RowListModel::KeyRole).toString(), u"docker"_qs);
    }

    void deleteOpensTheSharedConfirmation()
    {
        PageShell shell;
        ProjectPage* page = openPage(shell.full);
        page->deleteButton()->click();
        // The dialog is searched from the window and not from the page, and it may appear after
        // the click returns, so the test waits for it.
        QTRY_VERIFY(page->window()->findChild<DeleteProjectDialog*>());
        auto* dialog = page->window()->findChild<DeleteProjectDialog*>();
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->deleteButton()->isEnabled());
        // The typed name has to match exactly, capitals included: "harbor" leaves the button
        // disabled and "Harbor" enables it.
        dialog->nameField()->setText(u"harbor"_qs);
        QVERIFY(!dialog->deleteButton()->isEnabled());
        dialog->nameField()->setText(u"Harbor"_qs);
        QVERIFY(dialog->deleteButton()->isEnabled());
        // Closes the dialog by its cancel path, so the project is not deleted.
        dialog->reject();
    }

    void theCostSectionFollowsItsItems()
    {
        // Declared before the section, so it is destroyed after it. The section holds functions
        // that point into this object.
        StandInCosts costs;
        CostSection section(costs.costs(), u"/p"_qs);
        QVERIFY(section.isHidden());
        costs.items = {u"service:vercel"_qs, u"domain:harbor.dev"_qs};
        Q_EMIT costs.changed();
        QVERIFY(!section.isHidden());
        QCOMPARE(section.shownItems(), costs.items);
        QCOMPARE(costs.linesMade, 2);
        Q_EMIT costs.changed(); // the same items keep their lines (and what is typed in them)
        // Making both lines again would bring the count to 4.
        QCOMPARE(costs.linesMade, 2);
        costs.items.clear();
        Q_EMIT costs.changed();
        QVERIFY(section.isHidden());
    }

    // In the application the cost radar supplies the lines and the sharpening loop its view.
    void theApplicationsPartsFillCostsAndRounds()
    {
        // With std::nullopt the shell takes the application's own route parts and not ones
        // supplied by the test.
        PageShell shell(std::nullopt);
        QTemporaryDir dir;
        CostRadarStore& costs = shell.attachCosts(dir.path() + u"/costs.json"_qs);
        // The record is changed before the page opens, so the single round is there from the start
        // and its fold needs no waiting below.
        shell.editFull([](WibbeltData& d) {
            d.decision = decision(Verdict::Stopp);
            d.rorarodor = Rorarodor{};
            d.rorarodor->rounds.resize(1);
        });

        ProjectPage* page = openPage(shell.full);
        QVERIFY(page->costs());
        QVERIFY(!page->costs()->isVisibleTo(page)); // nothing scanned yet
        costs.scanCosts(true);
        QTRY_VERIFY(page->costs()->isVisibleTo(page));
        QCOMPARE(page->costs()->findChildren<CostLine*>().size(), 2);

        QVERIFY(page->sharpeningFold()->isVisibleTo(page));
        page->sharpeningFold()->section().toggle();
        // The type of the content shows that the application's own view fills the fold, where
        // theSharpeningFoldCountsRounds() gets its plain label.
        QVERIFY(qobject_cast<RorarodorSection*>(page->sharpeningFold()->content()));
    }

    void twinAndUnsavedSections()
    {
        PageShell shell;
        TwinSection twin(shell.doorman);
        QVERIFY(twin.isHidden());
        // The match holds two projects, "Harbor 2" and "Harbor". The sentence and the merge button
        // name the second one, and the reason follows in brackets.
        Doorman::Match match{QUuid::createUuid(),      u"Harbor 2"_qs, u"/p/Harbor 2"_qs,
                             QUuid::createUuid(),      u"Harbor"_qs,   0.9,
                             u"similar description"_qs};
        twin.update(match);
        QVERIFY(!twin.isHidden());
        QCOMPARE(twin.text(), u"You already almost have this in Harbor (similar description)."_qs);
        QCOMPARE(twin.mergeButton()->text(), u"Merge into Harbor"_qs);
        QVERIFY(!screenshot(twin, u"ProjectPage-twin"_qs, QSize(640, 0)).isNull());

        UnsavedSection unsaved(shell.fixture.store().desktop());
        // The counts 3, 2, 0 and 1 give three parts: 3 files, 2 commits and a running server. A
        // count of zero leaves its part out, and a single server is written without a number.
        unsaved.update(Feierabend::Entry{QUuid::createUuid(), u"Harbor"_qs, u"/p"_qs, 3, 2, 0, 1});
        QCOMPARE(unsaved.summary(), u"3 files not committed · 2 commits only on this computer · server running"_qs);
        QVERIFY(!unsaved.saveButton()->isHidden());
        QVERIFY(!screenshot(unsaved, u"ProjectPage-unsaved"_qs, QSize(640, 0)).isNull());
        // With no files and no commits counted, the save button goes while the terminal button
        // stays.
        unsaved.update(Feierabend::Entry{QUuid::createUuid(), u"Harbor"_qs, u"/p"_qs, 0, 0, 2, 0});
        QVERIFY(unsaved.saveButton()->isHidden());
        QVERIFY(!unsaved.terminalButton()->isHidden());
        // Without an entry there is nothing to report, and the whole section hides.
        unsaved.update(std::nullopt);
        QVERIFY(unsaved.isHidden());
    }

    // The work line and its buttons go through the store's Focus and In Progress and follow
    // them wherever they change.
    void theWorkStepsGoThroughTheStoreAndTheLineFollows()
    {
        PageShell shell;
        // The Focus list is kept in the defaults, which outlive a shell. It is removed before the
        // store is attached so that the test starts with no project in Focus.
        Defaults::standard().remove(FocusStore::defaultsKey());
        FocusStore& focus = shell.fixture.store().attach<FocusStore>();
        // The In Progress buttons change the record on disk, so the project needs a real folder
        // before they are clicked.
        shell.putOnDisk(shell.full);
        const QString path = shell.pathOf(shell.full);
        ProjectPage* page = openPage(shell.full);
        WorkStepButtons* steps = page->workSteps();
        QVERIFY(steps);
        QVERIFY2(page->workLine().startsWith(u"In progress since "_qs), qPrintable(page->workLine()));
        // The symbol follows the state: "hammer.fill" in progress, "scope" in Focus, and "hammer"
        // when the project is neither.
        QCOMPARE(page->workSymbol(), u"hammer.fill"_qs);
        QCOMPARE(stepTexts(*steps), (QStringList{u"Set Focus"_qs, u"Not In Progress"_qs}));

        stepButton(*steps, u"Set Focus"_qs)->click();
        // Projects go into Focus by id but are listed by path. Focus changes take effect within
        // the click, so nothing waits here, unlike the In Progress steps below.
        QCOMPARE(focus.focusPaths(), QStringList{path});
        QVERIFY2(page->workLine().startsWith(u"Focus · in progress since "_qs), qPrintable(page->workLine()));
        QCOMPARE(page->workSymbol(), u"scope"_qs);
        QCOMPARE(stepTexts(*steps), (QStringList{u"Remove Focus"_qs, u"Not In Progress"_qs}));

        // Taken out elsewhere (a list row), then the three places filled by other projects.
        focus.setFocus(shell.full, false);
        QVERIFY2(page->workLine().startsWith(u"In progress since "_qs), qPrintable(page->workLine()));
        QCOMPARE(page->workSymbol(), u"hammer.fill"_qs);
        const std::vector<QUuid> others = fillFocus(shell, focus);
        QCOMPARE(focus.focusPaths().size(), 3);
        QPushButton* setFocus = stepButton(*steps, u"Set Focus"_qs);
        QVERIFY(setFocus);
        QVERIFY(!setFocus->isEnabled());
        QCOMPARE(setFocus->toolTip(), focusFull);
        // One of them leaves In Progress: its place is free although the list still names it.
        shell.editRecord(others.front(), [](WibbeltData& d) { d.inProgressSince.reset(); });
        // The button is looked up twice on each try, first to see that it exists. The pointer
        // taken above is not used again because the buttons are rebuilt.
        QTRY_VERIFY(stepButton(*steps, u"Set Focus"_qs) && stepButton(*steps, u"Set Focus"_qs)->isEnabled());
        QCOMPARE(stepButton(*steps, u"Set Focus"_qs)->toolTip(), QString());
        // The list still has three paths, yet a place is free: one of the three is no longer in
        // progress and does not count, so two places are taken.
        QCOMPARE(focus.focusPaths().size(), 3);

        // Not In Progress: the stamp leaves the record on disk, and the line and buttons follow.
        stepButton(*steps, u"Not In Progress"_qs)->click();
        QTRY_COMPARE(page->workLine(), u"Not in progress right now"_qs);
        QCOMPARE(page->workSymbol(), u"hammer"_qs);
        // A project that is not in progress is not offered Focus. It has to be marked first, and
        // then both buttons come back.
        QCOMPARE(stepTexts(*steps), QStringList{u"Mark In Progress"_qs});
        QVERIFY(!shell.onDisk(shell.full).value_or(WibbeltData{}).inProgressSince);
        stepButton(*steps, u"Mark In Progress"_qs)->click();
        QTRY_VERIFY2(page->workLine().startsWith(u"In progress since "_qs), qPrintable(page->workLine()));
        // An unreadable record becomes an empty one through value_or(), so this check fails unless
        // the stamp was really written to disk.
        QVERIFY(shell.onDisk(shell.full).value_or(WibbeltData{}).inProgressSince);
        QCOMPARE(stepTexts(*steps), (QStringList{u"Set Focus"_qs, u"Not In Progress"_qs}));
    }

    // The work line with its buttons in the window: in Focus, and beside three others in Focus.
    void workLineScreens_data() { screens_data(); }
    // Runs once per row of screens_data(). QtTest looks for a function with the test's name and
    // "_data" added, so workLineScreens_data() just hands the call on.
    void workLineScreens()
    {
        QFETCH(QSize, size);
        PageShell shell;
        Defaults::standard().remove(FocusStore::defaultsKey());
        FocusStore& focus = shell.fixture.store().attach<FocusStore>();
        // Set before the page opens, so the first picture shows the longer Focus line beside its
        // two buttons.
        focus.setFocus(shell.full, true);
        ProjectPage* page = openPage(shell.full);
        MainWindowView& window = *MainWindow::window();
        const QSize shown = size.isValid() ? size : window.minimumSize();
        window.resize(shown);
        QTRY_COMPARE(window.size(), shown);
        QScrollArea* scroll = window.detailColumn().scrollArea();
        // The row's tag is part of the file name, so the pictures of one size do not replace those
        // of the other.
        const QString name = u"ProjectPage-work-"_qs + QString::fromUtf8(QTest::currentDataTag());
        QTRY_VERIFY(stepButton(*page->workSteps(), u"Remove Focus"_qs)->isVisible());
        bool whole = QTest::qWaitFor([&] { return cutOffTexts(*page, *scroll->viewport()).isEmpty(); }, 3000);
        QVERIFY(!screenshot(window, name + u"-focus"_qs, shown).isNull());
        // The texts are measured again so that the failure message names what is cut off.
        QVERIFY2(whole, qPrintable(cutOffTexts(*page, *scroll->viewport()).join(u" | "_qs)));

        // The project gives up its own place first. Three others then fill Focus, which leaves
        // "Set Focus" visible but disabled for the second picture.
        focus.setFocus(shell.full, false);
        fillFocus(shell, focus);
        QCOMPARE(page->workSymbol(), u"hammer.fill"_qs);
        // Buttons made again show once the event loop gets to them.
        QTRY_VERIFY(stepButton(*page->workSteps(), u"Set Focus"_qs)->isVisible());
        QVERIFY(!stepButton(*page->workSteps(), u"Set Focus"_qs)->isEnabled());
        whole = QTest::qWaitFor([&] { return cutOffTexts(*page, *scroll->viewport()).isEmpty(); }, 3000);
        QVERIFY(!screenshot(window, name + u"-full"_qs, shown).isNull());
        QVERIFY2(whole, qPrintable(cutOffTexts(*page, *scroll->viewport()).join(u" | "_qs)));
    }

    // The page with a full report in the window at a common size and at its smallest.
    void screens_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        // QSize() is -1 by -1 and not valid. The tests put the window's minimumSize() in its
        // place, which can be asked only once the window exists.
        QTest::newRow("minimum") << QSize();
    }
    void screens()
    {
        QFETCH(QSize, size);
        PageShell shell(std::nullopt);
        QTemporaryDir dir;
        CostRadarStore& costs = shell.attachCosts(dir.path() + u"/costs.json"_qs);
        // Stopped, with a parked analysis still current: every section has something to show.
        shell.editFull([](WibbeltData& d) { d.decision = decision(Verdict::Stopp); });
        const QString path = shell.pathOf(shell.full);
        shell.running->snapshot.servers = {{4242, u"vite"_qs, {3000, 5173}, path, u"Harbor"_qs}};
        shell.running->snapshot.containers = {{u"c0ffee"_qs, u"db"_qs, path, u"Harbor"_qs},
                                              {u"beef"_qs, u"cache"_qs, path, u"Harbor"_qs}};
        // Scanned before the page opens. The wait for the cost section further down covers the
        // time the result takes.
        costs.scanCosts(true);
        ProjectPage* page = openPage(shell.full);
        shell.doorman.refreshRunning();
        QVERIFY(page->findChild<RunningSection*>());
        QTRY_VERIFY(page->findChild<RunningSection*>()->isVisibleTo(page));
        // The evening check comes after the running work is shown, so that the servers and
        // containers are known when it makes its entry.
        shell.doorman.checkEvening();
        QVERIFY(page->findChild<UnsavedSection*>());
        QTRY_VERIFY(page->findChild<UnsavedSection*>()->isVisibleTo(page));
        QTRY_VERIFY(page->costs()->isVisibleTo(page));
        // Opened so that the step titles are measured and appear in the picture too. init() closes
        // the fold again for the next test.
        page->nextFold().section().toggle();
        MainWindowView& window = *MainWindow::window();
        const QSize shown = size.isValid() ? size : window.minimumSize();
        // The X server resizes the window when it gets to it; the layout follows.
        window.resize(shown);
        QTRY_COMPARE(window.size(), shown);
        QScrollArea* scroll = window.detailColumn().scrollArea();
        // A page longer than the column can be scrolled to its end.
        QScrollBar* bar = scroll->verticalScrollBar();
        QTRY_COMPARE(bar->isVisible(), bar->maximum() > 0);
        // The picture is kept whatever the check finds, for a person to see what it found.
        const bool whole = QTest::qWaitFor([&] { return cutOffTexts(*page, *scroll->viewport()).isEmpty(); }, 3000);
        const QString name = u"ProjectPage-window-"_qs + QString::fromUtf8(QTest::currentDataTag());
        QVERIFY(!screenshot(window, name, shown).isNull());
        QVERIFY2(whole, qPrintable(cutOffTexts(*page, *scroll->viewport()).join(u" | "_qs)));
        // The whole page, scrolled through, for a person to read.
        QVERIFY(!screenshot(*scroll->widget(), name + u"-page"_qs, QSize(scroll->viewport()->width(), 0)).isNull());
    }

    // The vault fold: hidden until the vault has the project's note, then the notes linking to
    // it, seen at a common size and at the window's smallest.
    void vaultFold_data() { screens_data(); }
    void vaultFold()
    {
        QFETCH(QSize, size);
        PageShell shell(std::nullopt);
        CalloutStore& callouts = shell.fixture.store().attach<CalloutStore>();
        QTemporaryDir vault;
        const QString path = shell.pathOf(shell.full);
        // The project's own note, which carries the project's path. It is not one of the notes
        // counted as linking to the project.
        writeFile(vault.path() + u"/10 Projekte/Harbor.md"_qs, "---\nart: Projekt\n---\nPfad: " + path.toUtf8() + "\n");
        for (int i = 1; i <= 14; ++i)
            writeFile(vault.path() + u"/00 Eingang/Idee - A thought about the harbour, number %1.md"_qs.arg(i),
                      "---\nart: Idee\n---\nFor [[Harbor]]\n");
        // A link with a folder and an alias has to count like the plain [[Harbor]] links: 14 ideas
        // and this note make the 15 in the summary.
        writeFile(vault.path() + u"/30 Ressourcen/Reading list.md"_qs, "[[10 Projekte/Harbor|the harbour]]\n");
        WibbeltConfig config = shell.fixture.store().state().config;
        config.vaultPath = vault.path();
        shell.fixture.store().setConfig(config);
        ProjectPage* page = openPage(shell.full);
        PageFold* fold = page->findChild<PageFold*>(u"projectVault"_qs);
        QVERIFY(fold);
        QVERIFY(!fold->isVisibleTo(page)); // not read yet
        // The vault is read on request and the result arrives later, so the fold is awaited.
        callouts.vault().refreshVault();
        QTRY_VERIFY(fold->isVisibleTo(page));
        QCOMPARE(fold->section().summary(), u"15 notes"_qs);
        fold->section().toggle();
        const auto* section = fold->findChild<VaultSection*>();
        QVERIFY(section);
        // The section lists at most 12 of the 15 notes here, and the line below it accounts for
        // the other 3.
        QCOMPARE(section->rows().size(), 12);
        QCOMPARE(section->moreLine().text(), u"and 3 more — in Obsidian under “Linked mentions”"_qs);

        MainWindowView& window = *MainWindow::window();
        const QSize shown = size.isValid() ? size : window.minimumSize();
        window.resize(shown);
        QTRY_COMPARE(window.size(), shown);
        QScrollArea* scroll = window.detailColumn().scrollArea();
        // The fold may lie below the visible part of the column, so it is scrolled into view for
        // the picture.
        scroll->ensureWidgetVisible(fold);
        // Once the fold has opened, no row is lower than its lines.
        const auto rowsWhole = [section] {
            // cutOffTexts() checks a button's width but not its height, so rows whose text wraps
            // are checked for height here.
            return std::ranges::all_of(
                section->rows(), [](const HoverButton* row) { return row->height() >= row->sizeHint().height(); });
        };
        QTRY_VERIFY(rowsWhole());
        const bool whole = QTest::qWaitFor([&] { return cutOffTexts(*page, *scroll->viewport()).isEmpty(); }, 3000);
        const QString name = u"ProjectPage-vault-"_qs + QString::fromUtf8(QTest::currentDataTag());
        QVERIFY(!screenshot(window, name, shown).isNull());
        QVERIFY2(whole, qPrintable(cutOffTexts(*page, *scroll->viewport()).join(u" | "_qs)));
    }
};

// Registers the class with the test runner. The moc file has to be included below because classes
// with Q_OBJECT are defined in this source file and not in a header.
TAVRIN_TEST(ProjectPageTest)
#include "ProjectPageTest.moc"
