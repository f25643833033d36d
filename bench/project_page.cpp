// Opening a project's page with a full analysis report among 1,000 cached projects: the time
// from the route's request until the page has painted once (built, laid out at the column's
// width and rendered), best of several openings. The peer lays out the same texts as plain
// labels in one column and paints them the same way: what any page of that content costs.
// Both sides read the store already filled; nothing is read from disk while timed.

#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/Views/DoormanProjectSections.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Projects/ProjectPageTexts.h"
#include "Tavrin/Projects/Views/ProjectRoute.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

using namespace tavrin;

namespace {

constexpr int projects = 1000;
const int openings = tavrin::bench::sized(20, 2);
constexpr int columnWidth = 650;

ReEntryReport fullReport()
{
    ReEntryReport report;
    report.reEntryAction = QStringLiteral("Finish the export dialog and ship the beta to the three testers.");
    report.reEntryWhy = QStringLiteral("The export is the last thing between the beta and its first users.");
    report.vision = QStringLiteral("A quiet tool that keeps every project within reach.");
    report.roadmap.emplace();
    for (int step = 0; step < 8; ++step)
        report.roadmap->push_back({QStringLiteral("Step %1 of the roadmap").arg(step + 1),
                                   QStringLiteral("What the step takes and why it matters, in a sentence or two."),
                                   std::nullopt, step % 3 == 0});
    report.threads.emplace(6);
    report.architecture.emplace(4);
    return report;
}

std::vector<FolderCache> portfolio(const QString& root)
{
    std::vector<FolderCache> rows;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int n = 0; n < projects; ++n) {
        FolderCache row;
        row.id = QUuid::createUuid();
        row.displayName = QStringLiteral("project-%1").arg(n);
        row.path = QDir(root).filePath(row.displayName);
        WibbeltData data;
        data.projectPath = row.path;
        data.git.isRepo = true;
        data.git.lastCommitDate = PortfolioDecision::iso(now.addDays(-(n % 90)));
        data.report = fullReport();
        data.scan = ScanStatus{};
        data.scan->deep = ScanStamp{PortfolioDecision::iso(now.addDays(-30)), std::nullopt, std::nullopt};
        row.data = std::move(data);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Builds the widget, lays it out at the column's width and paints it once.
double firstPaint(const std::function<QWidget*()>& make, int& paintedHeight)
{
    double best = 1e9;
    for (int run = 0; run < openings; ++run) {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QWidget> page(make());
        if (!page)
            bench::fail(QStringLiteral("no page"));
        page->resize(columnWidth,
                     page->heightForWidth(columnWidth) > 0 ? page->heightForWidth(columnWidth)
                                                           : page->sizeHint().height());
        const QPixmap painted = page->grab();
        best = std::min(best, double(clock.nsecsElapsed()) / 1e9);
        paintedHeight = painted.height();
    }
    return best;
}

// The same texts as plain labels, one under another.
QWidget* peerPage(const SteeringItem& item, const FolderCache& row)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QStringList texts{QStringLiteral("last commit"),
                      item.name,
                      item.path,
                      QStringLiteral("Decided: Continue"),
                      QStringLiteral("Pick Up Here"),
                      *ProjectPageTexts::reEntryText(row.data->report),
                      QStringLiteral("Next Steps")};
    for (const RoadmapItem& step : ProjectPageTexts::nextSteps(row.data->report))
        texts << step.title << step.description;
    for (const QString& text : texts) {
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    return page;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString root = bench::scratchDir();
    bench::isolateHome(root);
    QApplication application(argc, argv);
    bench::header(QStringLiteral("opening a project page with a full report among %1 cached projects: built, laid out "
                                 "at %2 px and painted once, against the same texts as plain word-wrapped labels in "
                                 "one column painted the same way")
                      .arg(projects)
                      .arg(columnWidth));
    DecisionLedgerStore ledger(QDir(root).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    store.setCachedFolders(portfolio(QDir(root).filePath(QStringLiteral("dev"))));
    SteeringStore& steering = store.attach<SteeringStore>();
    DoormanStore& doorman = store.attach<DoormanStore>(DoormanPeers{});
    store.attach<LifecycleStore>();
    store.attach<AnalysisStore>();
    const std::vector<SteeringItem>& items = steering.rows().steeringItems();
    if (items.size() != std::size_t(projects))
        bench::fail(QStringLiteral("the steering rows are %1").arg(items.size()));
    // The last project: every lookup of the page runs through the whole cache.
    const SteeringItem item = items.back();
    const FolderCache& row = store.state().cachedFolders.back();

    int pageHeight = 0, peerHeight = 0;
    // The doorman's sections stand on the page, as in the application.
    MainRegistry registry(store);
    DoormanProjectSections::add(registry, doorman);
    ProjectRouteParts parts;
    parts.sections = [&registry](const QString& parameter, SectionOrders orders) {
        return registry.sections().make(CompositePage::Project, parameter, orders);
    };
    const double page = firstPaint([&] { return ProjectRoute::makePage(store, parts, item.id.toString()); },
                                   pageHeight);
    const double peer = firstPaint([&] { return peerPage(item, row); }, peerHeight);
    if (pageHeight < 400 || peerHeight < 200)
        bench::fail(QStringLiteral("a page painted too little: %1 and %2 px").arg(pageHeight).arg(peerHeight));
    bench::report(QStringLiteral("project_page first paint (full report, %1 projects)").arg(projects), page, peer,
                  QStringLiteral("the same texts as plain labels"),
                  bench::Aim::reference(QStringLiteral("under 50 ms")));
    std::printf("first paint: %.2f ms (plain labels: %.2f ms)\n", page * 1000, peer * 1000);
    return 0;
}
