/*
 * Follows a project's costs from a scan to the visible project table, with a stub scanner and a
 * fixed clock. The scene holds one active project and one stopped project, and costs are read from
 * the stopped one's steering tooltip before the scan, after it and after a booking. The table
 * catches up with the store through the event loop, so the later texts are polled. Last, the row's
 * menu is opened and its costs entry triggered.
 */
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/Views/ProjectListView.h"
#include "Tavrin/Projects/Views/ProjectTableModel.h"
#include "Tavrin/Projects/Views/ProjectTableView.h"
#include "tests/Tavrin/Projects/Costs/CostReports.h"
#include "tests/Tavrin/Steering/SteeringScene.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

std::function<void(WibbeltData&)> costTableRecord(qint64 stale, std::optional<PortfolioDecision> decided = {})
{
    // Captures by value because the scene runs this function after costTableRecord has returned.
    // The commit date counts back from 2025-03-01: 400 days gives 2024-01-26.
    return [=](WibbeltData& d) {
        d.git.lastCommitDate = PortfolioDecision::iso(at("2025-03-01T12:00:00Z").addDays(-stale));
        d.git.totalCommits = 30;
        d.decision = decided;
    };
}

} // namespace

// The project table reads the cost radar: a stopped project's steering cell names what it still
// costs, and its row menu offers "View Costs" with the providers, which opens the costs list.
class CostTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theTableSaysWhatAProjectStillCosts()
    {
        SteeringScene scene(
            {folder(QStringLiteral("atlas"), costTableRecord(2)),
             folder(QStringLiteral("dusk"), costTableRecord(400, decision(PortfolioDecision::Verdict::Stopp)))});
        QTemporaryDir dir;
        CostRadarStore& costs = scene.store().attach<CostRadarStore>(dir.path() + QStringLiteral("/costs.json"));
        // Ages are measured against the scene's time, so the result does not depend on the day the
        // test runs.
        scene.store().setClock([&scene] { return scene.now; });
        costs.setScanner([](const std::vector<CostCandidate>& candidates, const QStringList&) {
            return serviceAndDomainReport(candidates);
        });
        std::optional<QString> shownCosts;
        // Records the request in place of opening a list. No value means it was never called, an
        // empty string that it came without a project to select.
        costs.setListShower([&](MainList, std::optional<QString> select) { shownCosts = select.value_or(QString()); });

        ProjectListView list(scene.store(), MainTableRequest{});
        list.resize(1440, 900);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const ProjectTableModel& model = list.table().tableModel();
        const QString dusk = scene.row(QStringLiteral("dusk")).id.toString(QUuid::WithoutBraces).toUpper();
        const auto steeringText = [&] {
            // The row is looked up on each call, since it may move when the table refreshes. A
            // missing row gives an empty text, which lets the polling go on.
            const int row = model.rowOfId(dusk);
            return row < 0 ? QString() : model.cell(row, int(TableColumn::Steering)).tooltip;
        };
        QVERIFY(!steeringText().contains(QStringLiteral("costs")));
        scene.fixture.await(costs.scanCosts(true));
        // Only the domain's estimate of €1 is known at this point; the service has no amount yet.
        QTRY_VERIFY2(steeringText().contains(QStringLiteral("costs at least €1/month")), qPrintable(steeringText()));
        // 20 booked for the service plus 1 for the domain gives the €21 expected next. The item id
        // has to match the one in the scanner's report.
        QVERIFY(costs.setCost(20, scene.row(QStringLiteral("dusk")).path, QStringLiteral("Supabase·dusk")));
        QTRY_VERIFY2(steeringText().contains(QStringLiteral("costs at least €21/month")), qPrintable(steeringText()));

        QStringList entries;
        // Armed before the menu is requested, so that it can fire while the open menu holds up the
        // emit below. The check of entries right after that emit relies on the call returning only
        // once the menu has closed.
        QTimer::singleShot(300, &list, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                entries << action->text();
                if (action->text().startsWith(QStringLiteral("View Costs")))
                    action->trigger();
            }
            // Triggering an action from code does not close its menu, so this has to be done here.
            menu->close();
        });
        const int duskRow = model.rowOfId(dusk);
        // Emits the signal a right click would cause, at the centre of the stopped project's cell
        // in column 1.
        Q_EMIT list.table().customContextMenuRequested(
            list.table().visualRect(list.table().model()->index(duskRow, 1)).center());
        QVERIFY2(entries.contains(QStringLiteral("View Costs: Supabase, Domain…")), qPrintable(entries.join(u" | ")));
        QTRY_COMPARE(shownCosts,
                     std::optional(scene.row(QStringLiteral("dusk")).id.toString(QUuid::WithoutBraces).toUpper()));
    }
};

TAVRIN_TEST(CostTableTest)
#include "CostTableTest.moc"
