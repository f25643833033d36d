#include "Tavrin/Projects/Views/ProjectBar.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/WidePageHeader.h"
#include "Tavrin/Projects/Views/ProjectPage.h"
#include "Tavrin/Projects/Views/ProjectTablePage.h"
#include "common/PlatformText.h"
#include "tests/Tavrin/Projects/Page/Views/PageShell.h"
#include "tests/support/Screenshot.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using BarButton = ProjectBarButtons::Action;

Q_DECLARE_METATYPE(tavrin::ProjectBarButtons::Action)

namespace {

// What the bar handed on, one line per call: "<what> <argument>"; what goes to the desktop
// joins these lines through the store's fake desktop.
struct BarCalls {
    QStringList lines;

    ProjectBarActions actions()
    {
        ProjectBarActions actions;
        const auto folder = [this](const char* what) {
            return [this, what](const QString& path) { lines << QString::fromUtf8(what) + u' ' + path; };
        };
        actions.desktop.openTerminal = folder("terminal");
        actions.desktop.openEditor = folder("editor");
        const auto analysis = [this](const char* what) {
            return [this, what](const QUuid& id) { lines << QString::fromUtf8(what) + u' ' + id.toString(); };
        };
        actions.runFullAnalysis = analysis("full");
        actions.deepAnalyze = analysis("deep");
        actions.analyzePotential = analysis("potential");
        actions.analyzeImplementation = analysis("audit");
        return actions;
    }
};

SteeringItem barItem(const QUuid& id, std::optional<QString> githubUrl = std::nullopt)
{
    SteeringItem item;
    item.id = id;
    item.name = u"Harbor"_qs;
    item.path = u"/work/projects/harbor"_qs;
    item.githubUrl = std::move(githubUrl);
    return item;
}

QStringList barLabels(const ProjectBar& bar)
{
    QStringList labels;
    for (BarButton action :
         {BarButton::Terminal, BarButton::Editor, BarButton::Folder, BarButton::GitHub, BarButton::Reanalyze})
        if (const QToolButton* button = bar.button(action))
            labels << button->accessibleName();
    return labels;
}

ProjectBar* shownBar()
{
    return qobject_cast<ProjectBar*>(MainWindow::window()->detailColumn().pageBar());
}

// Every visible part of the bar inside it, and every segment as wide as its label needs.
QStringList barCutOff(const ProjectBar& bar)
{
    QStringList cut;
    for (const QWidget* part : bar.findChildren<QWidget*>()) {
        if (!part->isVisibleTo(&bar) || part->parentWidget() != &bar)
            continue;
        const QRect box = part->geometry();
        if (box.left() < 0 || box.right() >= bar.width() || box.top() < 0 || box.bottom() >= bar.height())
            cut << part->objectName() + u'/' + part->accessibleName();
        if (const auto* segment = qobject_cast<const QToolButton*>(part); segment && segment->isCheckable())
            if (segment->width() < segment->sizeHint().width())
                cut << segment->text() + u" ("_qs + QString::number(segment->width()) + u" of "_qs
                        + QString::number(segment->sizeHint().width()) + u" px)"_qs;
    }
    return cut;
}

} // namespace

class ProjectBarTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The folder buttons hand on the project's folder; GitHub gets the repository's web page
    // built from the remote's slug, never the remote text.
    void buttonsHandOn_data()
    {
        QTest::addColumn<std::optional<QString>>("remote");
        QTest::addColumn<BarButton>("action");
        QTest::addColumn<QStringList>("calls");
        const std::optional<QString> none;
        const std::optional<QString> https = u"https://github.com/acme/harbor.git"_qs;
        QTest::newRow("terminal") << none << BarButton::Terminal << QStringList{u"terminal /work/projects/harbor"_qs};
        QTest::newRow("editor") << none << BarButton::Editor << QStringList{u"editor /work/projects/harbor"_qs};
        QTest::newRow("folder") << none << BarButton::Folder << QStringList{u"folder /work/projects/harbor"_qs};
        QTest::newRow("https remote") << https << BarButton::GitHub
                                      << QStringList{u"address https://github.com/acme/harbor"_qs};
        QTest::newRow("ssh remote") << std::optional(u"git@github.com:acme/harbor.git"_qs) << BarButton::GitHub
                                    << QStringList{u"address https://github.com/acme/harbor"_qs};
        QTest::newRow("remote with a token")
            << std::optional(u"https://x-access:ghp_secret@github.com/acme/harbor"_qs) << BarButton::GitHub
            << QStringList{u"address https://github.com/acme/harbor"_qs};
        QTest::newRow("no address") << std::optional(u"not a web address"_qs) << BarButton::GitHub << QStringList();
    }
    void buttonsHandOn()
    {
        QFETCH(std::optional<QString>, remote);
        QFETCH(BarButton, action);
        QFETCH(QStringList, calls);
        PageShell shell;
        BarCalls made;
        shell.fixture.store().setDesktop(std::make_shared<FakeDesktopOpener>(&made.lines));
        ProjectBar bar(shell.fixture.store(), barItem(shell.full, remote), made.actions(), {});
        QToolButton* button = bar.button(action);
        QVERIFY(button); // the GitHub button stays even for a remote that is no address
        button->click();
        QCOMPARE(made.lines, calls);
    }

    void gitHubButtonOnlyWithAnAddress()
    {
        PageShell shell;
        BarCalls made;
        const ProjectBar without(shell.fixture.store(), barItem(shell.full), made.actions(), {});
        QCOMPARE(barLabels(without),
                 (QStringList{PlatformText::shown(u"Open in Terminal"_qs), u"Open in Editor"_qs,
                              PlatformText::shown(u"Show in Finder"_qs), u"Re-analyze everything"_qs}));
        const ProjectBar with(shell.fixture.store(), barItem(shell.full, u"git@github.com:acme/harbor.git"_qs),
                              made.actions(), {});
        QCOMPARE(barLabels(with).size(), 5);
        QCOMPARE(with.button(BarButton::GitHub)->toolTip(), u"Open on GitHub"_qs);
    }

    // While the deep or full analysis runs the sparkles button waits; its menu stays usable,
    // reached by a secondary click even on the disabled button.
    void reanalyzeWhileRunning()
    {
        PageShell shell;
        BarCalls made;
        ProjectBar bar(shell.fixture.store(), barItem(shell.full), made.actions(), {});
        QToolButton* sparkles = bar.button(BarButton::Reanalyze);
        sparkles->click();
        QCOMPARE(made.lines, QStringList{u"full "_qs + shell.full.toString()});

        AnalysisState runs;
        runs.deepAnalyzingIds.insert(shell.full);
        bar.showRuns(runs);
        QVERIFY(!sparkles->isEnabled());
        QCOMPARE(sparkles->toolTip(), u"Analyzing…"_qs);
        QCOMPARE(sparkles->accessibleName(), u"Re-analyze everything"_qs);

        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The window hands a click over the disabled button to the holder, which opens the menu.
        QWidget* holder = bar.reanalyzeMenu()->parentWidget();
        const QPoint onButton = sparkles->mapTo(&bar, sparkles->rect().center());
        QCOMPARE(bar.childAt(onButton), holder);
        QSignalSpy asked(holder, &QWidget::customContextMenuRequested);
        QContextMenuEvent click(QContextMenuEvent::Mouse, holder->mapFrom(&bar, onButton), bar.mapToGlobal(onButton));
        QApplication::sendEvent(holder, &click);
        QCOMPARE(asked.size(), 1);
        bar.reanalyzeMenu()->close();
        made.lines.clear();
        for (QAction* entry : bar.reanalyzeMenu()->actions()) {
            QVERIFY(entry->isEnabled());
            entry->trigger();
        }
        // The deep analysis runs already: only the other two start.
        QCOMPARE(made.lines,
                 (QStringList{u"potential "_qs + shell.full.toString(), u"audit "_qs + shell.full.toString()}));

        runs = {};
        runs.analyzingPotentialIds.insert(shell.full);
        runs.implementingIds.insert(shell.full);
        bar.showRuns(runs);
        QVERIFY(sparkles->isEnabled()); // single analyses alone do not hold the button back
        QCOMPARE(bar.childAt(onButton), sparkles);
        made.lines.clear();
        for (QAction* entry : bar.reanalyzeMenu()->actions())
            entry->trigger();
        QCOMPARE(made.lines, QStringList{u"deep "_qs + shell.full.toString()});
    }

    // The running sets of the analyses slice reach the bar as they change.
    void followsTheAnalysesSlice()
    {
        PageShell shell;
        BarCalls made;
        ProjectBar bar(shell.fixture.store(), barItem(shell.full), made.actions(), {});
        QToolButton* sparkles = bar.button(BarButton::Reanalyze);
        QVERIFY(sparkles->isEnabled());
        WibbeltStore& store = shell.fixture.store();
        store.set(&StoreState::discoveredProjects,
                  std::vector<ProjectScanner::DiscoveredProject>{{shell.full, u"Harbor"_qs, shell.pathOf(shell.full)}});
        // The chain marks the project while it runs (here briefly: there is no provider); the bar
        // reads each change after the slice made it.
        QList<bool> enabledWhileMarked;
        connect(&shell.analyses, &AnalysisStore::runsChanged, &bar, [&] {
            if (shell.analyses.state().fullAnalysisIds.contains(shell.full))
                enabledWhileMarked << sparkles->isEnabled();
        });
        shell.analyses.runFullAnalysis(shell.full);
        QTRY_VERIFY_WITH_TIMEOUT(shell.analyses.idle(), 10000);
        QVERIFY(!enabledWhileMarked.isEmpty());
        QVERIFY(!enabledWhileMarked.contains(true));
        QVERIFY(sparkles->isEnabled());
        QCOMPARE(sparkles->toolTip(), u"Re-analyze everything (deep, potential, audit, worth it?, marketing)"_qs);
    }

    void tabPickerIsTheStoresTab()
    {
        PageShell shell;
        BarCalls made;
        WibbeltStore& store = shell.fixture.store();
        ProjectBar bar(store, barItem(shell.full), made.actions(), {});
        QVERIFY(bar.tabButton(ProjectTab::Overview)->isChecked());
        QStringList labels;
        for (const auto& [tab, label] : EnumText<ProjectTab>::values)
            labels << bar.tabButton(tab)->text();
        QCOMPARE(labels, (QStringList{u"Overview"_qs, u"Report"_qs, u"README"_qs, u"Launch"_qs, u"Mission"_qs}));
        bar.tabButton(ProjectTab::Readme)->click();
        QCOMPARE(store.state().mainTab, ProjectTab::Readme);
        store.set(&StoreState::mainTab, ProjectTab::Mission);
        QVERIFY(bar.tabButton(ProjectTab::Mission)->isChecked());
        QVERIFY(!bar.tabButton(ProjectTab::Readme)->isChecked());
    }

    // The menu comes and goes with the project's folder entry.
    void moreActionsFollowTheFolderEntry()
    {
        PageShell shell;
        BarCalls made;
        WibbeltStore& store = shell.fixture.store();
        int menusMade = 0;
        const auto menu = [&menusMade](QUuid) -> QWidget* {
            ++menusMade;
            return new QToolButton;
        };
        const QUuid unknown = QUuid::createUuid();
        const ProjectBar stranger(store, barItem(unknown), made.actions(), menu);
        QVERIFY(!stranger.moreActions());
        QCOMPARE(menusMade, 0);
        const ProjectBar bar(store, barItem(shell.full), made.actions(), menu);
        QVERIFY(bar.moreActions());
        QCOMPARE(menusMade, 1);
        const std::vector<FolderCache> before = store.state().cachedFolders;
        store.setCachedFolders({});
        QTRY_VERIFY(!bar.moreActions());
        store.setCachedFolders(before);
        QVERIFY(bar.moreActions());
        QCOMPARE(menusMade, 2);
        QVERIFY(!stranger.moreActions());
        QVERIFY(bar.button(BarButton::Terminal)); // the other buttons stay
    }

    // The route keeps the bar above the tab's page, outside its scrolling; the page plugs in as before.
    void routeShowsTheBarAboveEveryTab()
    {
        ProjectRouteParts parts;
        parts.tabPage = [](QUuid, ProjectTab tab) -> QWidget* { return new QLabel(enumToString(tab)); };
        PageShell shell(parts);
        MainWindow::showProject(shell.full, ProjectTab::Overview);
        DetailColumn& column = MainWindow::window()->detailColumn();
        QVERIFY(qobject_cast<ProjectPage*>(column.page()));
        ProjectBar* bar = shownBar();
        QVERIFY(bar);
        QVERIFY(!column.scrollArea()->isAncestorOf(bar));
        bar->tabButton(ProjectTab::Bericht)->click();
        QTRY_COMPARE(qobject_cast<QLabel*>(column.page()) ? qobject_cast<QLabel*>(column.page())->text() : QString(),
                     u"Report"_qs);
        QTRY_VERIFY(shownBar() && shownBar()->tabButton(ProjectTab::Bericht)->isChecked());

        // A tab nobody supplies leaves the bar, so that the user can switch back.
        ProjectRouteParts none;
        PageShell bare(none);
        MainWindow::showProject(bare.full, ProjectTab::Launch);
        QVERIFY(!MainWindow::window()->detailColumn().page());
        QVERIFY(shownBar());
        shownBar()->tabButton(ProjectTab::Overview)->click();
        QTRY_VERIFY(qobject_cast<ProjectPage*>(MainWindow::window()->detailColumn().page()));

        // Other routes have no bar.
        bare.fixture.store().setMainSelection(u"mac:memory"_qs);
        QTRY_VERIFY(!MainWindow::window()->detailColumn().pageBar());
    }

    // The window at a common size and at its smallest: the bar whole, with every button.
    void screens_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("minimum") << QSize();
    }
    void screens()
    {
        QFETCH(QSize, size);
        PageShell shell(std::nullopt);
        shell.editFull([](WibbeltData& d) { d.git.githubUrl = u"https://github.com/acme/harbor"_qs; });
        MainWindow::showProject(shell.full, ProjectTab::Overview);
        MainWindowView& window = *MainWindow::window();
        const QSize shown = size.isValid() ? size : window.minimumSize();
        window.resize(shown);
        QTRY_COMPARE(window.size(), shown);
        QTRY_VERIFY(shownBar() && shownBar()->isVisible());
        ProjectBar& bar = *shownBar();
        QVERIFY(bar.button(BarButton::GitHub));
        const QString name = u"ProjectBar-window-"_qs + QString::fromUtf8(QTest::currentDataTag());
        const bool whole = QTest::qWaitFor([&] { return barCutOff(bar).isEmpty(); }, 3000);
        QVERIFY(!screenshot(window, name, shown).isNull());
        QVERIFY2(whole, qPrintable(barCutOff(bar).join(u" | "_qs)));
        QCOMPARE(bar.height(), 40);
        QCOMPARE(bar.width(), window.detailColumn().width());
    }

    // The wide page's header over the project table, at both sizes.
    void wideScreens_data() { screens_data(); }
    void wideScreens()
    {
        QFETCH(QSize, size);
        PageShell shell(std::nullopt);
        registerProjectTable(shell.fixture.registry());
        MainWindow::show(MainList::Alle, u"table"_qs);
        MainWindowView& window = *MainWindow::window();
        const QSize shown = size.isValid() ? size : window.minimumSize();
        window.resize(shown);
        QTRY_COMPARE(window.size(), shown);
        QTRY_VERIFY(window.wideHeader().isVisible());
        const WidePageHeader& header = window.wideHeader();
        QVERIFY(
            !screenshot(window, u"WidePage-table-"_qs + QString::fromUtf8(QTest::currentDataTag()), shown).isNull());
        QCOMPARE(header.titleLabel()->text(), u"Project Table"_qs);
        QVERIFY(header.backButton()->width() >= header.backButton()->sizeHint().width());
        QVERIFY(header.titleLabel()->geometry().right() < header.width());
    }
};

TAVRIN_TEST(ProjectBarTest)
#include "ProjectBarTest.moc"
