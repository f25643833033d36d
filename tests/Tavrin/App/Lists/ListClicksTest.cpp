#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "Tavrin/Analyses/Views/PromptPage.h"
#include "Tavrin/App/WibbeltApp.h"
#include "Tavrin/DesignKit/RowDelegate.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/Views/QuickVerdicts.h"
#include "Tavrin/Store/StoreLog.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/support/screen/XScreen.h"

#include <QCursor>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;

namespace {

struct SteeredProject {
    QString name;
    std::optional<Verdict> verdict;
    int reviewInDays = 0; // parks only: negative is due
};

// Every steering list gets rows: two continuing (over a limit of one), a due and a resting
// park, two stopped, and enough undecided ones to scroll the list of all projects.
std::vector<SteeredProject> steeredPortfolio()
{
    std::vector<SteeredProject> projects{{u"atlas"_qs, Verdict::Weiter},
                                         {u"beacon"_qs, Verdict::Weiter},
                                         {u"cinder-parked"_qs, Verdict::Park, -10},
                                         {u"dune-resting"_qs, Verdict::Park, 60},
                                         {u"ember-stopped"_qs, Verdict::Stopp},
                                         {u"fjord-stopped"_qs, Verdict::Stopp},
                                         {u"harbour-signal-dashboard"_qs, std::nullopt}};
    for (int at = 0; at < 24; ++at)
        projects.push_back({u"kestrel-%1"_qs.arg(at, 2, 10, QChar(u'0')), std::nullopt});
    return projects;
}

// Real repositories with their records, in a watch folder the configuration names.
void writeSteeredPortfolio()
{
    const QString folder = test::homeDir() + u"/dev"_qs;
    DecisionLedgerStore ledger(test::homeDir() + u"/fixture-ledger.json"_qs);
    const ProjectScanner scanner(ledger);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const SteeredProject& project : steeredPortfolio()) {
        const test::GitRepo repo(folder + u'/' + project.name);
        repo.commit(u"README.md"_qs, "# " + project.name.toUtf8() + '\n', u"Start"_qs);
        WibbeltData record = ProjectScanner::newRecord(repo.path());
        if (project.verdict) {
            PortfolioDecision decision;
            decision.verdict = *project.verdict;
            decision.reason = u"Decided by you"_qs;
            decision.decidedAt = PortfolioDecision::iso(now.addDays(-40));
            if (project.reviewInDays != 0)
                decision.reviewAt = PortfolioDecision::iso(now.addDays(project.reviewInDays));
            record.decision = decision;
        }
        scanner.writeWibbeltFile(record, ProjectScanner::recordPath(repo.path()));
    }
    WibbeltConfig config = WibbeltConfig::load();
    config.watchedFolders = {WatchFolder::create(folder)};
    config.maxActiveProjects = 1;
    QVERIFY(config.save());
}

bool click(QWidget* widget, const QPoint& at)
{
    const QPoint global = widget->mapToGlobal(at);
    if (!test::XvfbDisplay::xdotool({u"mousemove"_qs, QString::number(global.x()), QString::number(global.y())}))
        return false;
    if (!QTest::qWaitFor([&global] { return QCursor::pos() == global; }, 20000))
        return false;
    return test::XvfbDisplay::xdotool({u"click"_qs, u"1"_qs});
}

// Counts the wheel's notches that reach a widget, as they come.
class WheelTurns final : public QObject {
public:
    explicit WheelTurns(QWidget* widget) { widget->installEventFilter(this); }
    int notches() const { return m_eighths / (15 * 8); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel)
            m_eighths += std::abs(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return false;
    }

private:
    int m_eighths = 0;
};

} // namespace

// The application's main window on a real X display, clicked through xdotool as a user does:
// a row of every list opens its route in the detail column, a quick verdict decides, and a
// list scrolled down keeps its place and its selection while the store changes.
class ListClicksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::PrivateSessionBus::start();
        test::hideTools();
        writeSteeredPortfolio();
        m_app = std::make_unique<WibbeltApp>();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isStoreStarted(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(steering().rows().steeringItems().size(), steeredPortfolio().size(), 20000);
        PromptLibraryStore& prompts = m_app->store().slice<PromptLibraryStore>();
        for (const char* name : {"review", "waterfall"})
            QVERIFY(!QCoro::waitFor(prompts.savePrompt(
                {QString::fromUtf8(name), u"Where do we stand?"_qs, u"Status, goal and finish date."_qs},
                std::nullopt)));
        m_app->showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QCOMPARE(window()->size(), QSize(1440, 900));
    }
    void cleanupTestCase()
    {
        MainWindow::release();
        m_app.reset();
    }

    void clickingARowOpensItsRoute_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<QString>("title");
        QTest::newRow("Continuing") << MainList::Weiter << u"beacon"_qs;
        QTest::newRow("Parked") << MainList::Park << u"dune-resting"_qs;
        QTest::newRow("Stopped") << MainList::Stopp << u"fjord-stopped"_qs;
        QTest::newRow("Undecided") << MainList::Unentschieden << u"harbour-signal-dashboard"_qs;
        QTest::newRow("All") << MainList::Alle << u"cinder-parked"_qs;
        QTest::newRow("Prompts") << MainList::Prompts << u"/waterfall · $waterfall"_qs;
    }
    void clickingARowOpensItsRoute()
    {
        QFETCH(MainList, list);
        QFETCH(QString, title);
        RowListView* view = show(list);
        QVERIFY(view);
        const QModelIndex row = rowTitled(*view, title);
        QVERIFY2(row.isValid(), qPrintable(view->rows().texts().join(u" | "_qs)));
        const QString route = row.data(RowListModel::RouteRole).toString();
        QVERIFY(m_app->store().state().mainSelection != route);

        QVERIFY(click(view->viewport(), view->visualRect(row).center()));

        QTRY_COMPARE(m_app->store().state().mainSelection, std::optional(route));
        QCOMPARE(view->selectedRoute(), std::optional(route));
        const DetailColumn& detail = window()->detailColumn();
        if (list == MainList::Prompts) {
            QTRY_VERIFY(qobject_cast<PromptPage*>(detail.page()));
            QCOMPARE(detail.shownIdentity(), route);
        } else {
            QTRY_VERIFY(detail.shownIdentity().startsWith(QUuid::fromString(route).toString()));
        }
        screenshot(u"MainWindow-list-"_qs + QString::fromUtf8(QTest::currentDataTag()));
        // The whole title is drawn: nothing squeezed into a strip.
        QCOMPARE(RowDelegate::layoutOf(row, view->visualRect(row), view).titleText, title);
        QVERIFY(view->width() > 380);
    }

    void aQuickVerdictDecidesAndMovesOn()
    {
        RowListView* view = show(MainList::Unentschieden);
        QVERIFY(view);
        const QModelIndex row = rowTitled(*view, u"kestrel-05"_qs);
        const QModelIndex next = rowTitled(*view, u"kestrel-06"_qs);
        QVERIFY(row.isValid() && next.isValid());
        const QString key = row.data(RowListModel::KeyRole).toString();
        const QString nextRoute = next.data(RowListModel::RouteRole).toString();
        view->scrollTo(row);
        const QRect stop = view->quickButtonRect(key, QuickVerdicts::keyOf(Verdict::Stopp));
        QVERIFY(!stop.isEmpty());

        QVERIFY(click(view->viewport(), stop.center()));

        QTRY_VERIFY(decisionOf(u"kestrel-05"_qs) == std::optional(Verdict::Stopp));
        QTRY_COMPARE(m_app->store().state().mainSelection, std::optional(nextRoute));
        QTRY_COMPARE(view->selectedRoute(), std::optional(nextRoute));
        QVERIFY(!view->rows().indexOfKey(key).isValid()); // decided: off the list
    }

    void aScrolledListKeepsItsPlaceAndSelectionWhenTheStoreChanges()
    {
        RowListView* view = show(MainList::Alle);
        QVERIFY(view);
        QScrollBar* bar = view->verticalScrollBar();
        QVERIFY(bar->maximum() > 300);
        const QPoint inside = view->viewport()->rect().center();
        const QPoint global = view->viewport()->mapToGlobal(inside);
        WheelTurns turns(view->viewport());
        QVERIFY(test::XvfbDisplay::xdotool({u"mousemove"_qs, QString::number(global.x()), QString::number(global.y()),
                                            u"click"_qs, u"--repeat"_qs, u"6"_qs, u"5"_qs}));
        QTRY_COMPARE(turns.notches(), 6); // the wheel has come to rest
        QVERIFY(bar->value() > 200);
        const QModelIndex row = view->indexAt(inside);
        const QString route = row.data(RowListModel::RouteRole).toString();
        QVERIFY(click(view->viewport(), inside));
        QTRY_COMPARE(m_app->store().state().mainSelection, std::optional(route));
        const int scrolled = bar->value();
        const QPointer<RowListView> shown(view);

        // A status line, and a decision that changes another row's mark and subtitle.
        m_app->store().reportStatus(lcStore(), u"Scanning 31 projects"_qs);
        const SteeringItem& atlas = itemNamed(u"atlas"_qs);
        QCoro::waitFor(steering().decisions().decide(atlas.id, Verdict::Park, std::nullopt, u"Later"_qs,
                                                     PortfolioDecision::Source::User));
        QTRY_VERIFY(decisionOf(u"atlas"_qs) == std::optional(Verdict::Park));
        QCoreApplication::processEvents();

        QVERIFY(shown); // the same list, updated in place
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(view->selectedRoute(), std::optional(route));
        QCOMPARE(m_app->store().state().mainSelection, std::optional(route));
        screenshot(u"MainWindow-list-All-scrolled"_qs);
    }

private:
    SteeringStore& steering() const { return m_app->store().slice<SteeringStore>(); }
    MainWindowView* window() const { return MainWindow::window(); }

    // The list shown and laid out at its width in the column, as the user sees it.
    RowListView* show(MainList list) const
    {
        MainWindow::show(list);
        const ListColumn& column = window()->listColumn();
        auto* view = qobject_cast<RowListView*>(column.listWidget());
        // Down to the column's foot, and its rows as wide as it is.
        const auto laidOut = [view, &column] {
            return view->geometry().bottom() == column.rect().bottom() && view->rows().rowCount() > 0
                && view->visualRect(view->rows().index(0)).width() == view->viewport()->width();
        };
        if (!view || !QTest::qWaitForWindowExposed(view) || !QTest::qWaitFor(laidOut))
            return nullptr;
        return view;
    }

    static QModelIndex rowTitled(const RowListView& view, const QString& title)
    {
        for (int at = 0; at < view.rows().rowCount(); ++at) {
            const QModelIndex index = view.rows().index(at);
            if (index.data().toString() == title && index.data(RowListModel::SelectableRole).toBool())
                return index;
        }
        return {};
    }

    const SteeringItem& itemNamed(const QString& name) const
    {
        const auto& items = steering().rows().steeringItems();
        return *std::find_if(items.begin(), items.end(),
                             [&name](const SteeringItem& item) { return item.name == name; });
    }

    std::optional<Verdict> decisionOf(const QString& name) const
    {
        const SteeringItem& item = itemNamed(name);
        return item.decision ? std::optional(item.decision->verdict) : std::nullopt;
    }

    void screenshot(const QString& name) const
    {
        QVERIFY(test::xscreen::save(test::xscreen::settledGrab(window()->geometry()), name));
    }

    std::unique_ptr<WibbeltApp> m_app;
};

TAVRIN_TEST(ListClicksTest)

#include "ListClicksTest.moc"
