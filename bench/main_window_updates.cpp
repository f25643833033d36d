// The main window of the assembled application over 1,000 and 5,000 projects, with All
// Projects open: the GUI-thread time of a status-line change, of one project's decision landing
// in the store (until the project's search document built again after it is in), and of a full refresh of every row
// (badges, lists and detail), each until the event loop is idle again. The peer does the same three things to plain
// widgets: a QLabel's text changed, one row's text changed in a QStandardItemModel shown by a QListView, and the model
// emptied and filled afresh with the same rows. Reading the records from disk is left out on both sides (the store
// reads them on a worker). A git scan of 1,000 real repositories through the store, with the window open, prints the
// longest stall of the GUI thread, measured by a 1 ms timer, and the most processor time it spent between two of the
// timer's turns.
//
// Without arguments the program runs itself once per portfolio size, so that each size gets a
// fresh application (one instance per HOME) and prints the growth from 1,000 to 5,000.
//
// Under callgrind the decisions alone are counted, as wall-clock time on a shared machine is
// noisy: `valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no
// bench_main_window_updates --size 1000`.

#include "Tavrin/App/WibbeltApp.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/GeneratedRepositories.h"
#include "bench/support/StallMeter.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QStandardItemModel>
#include <QVBoxLayout>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;

namespace {

const int statusChanges = tavrin::bench::sized(200, 10);
const int decisions = tavrin::bench::sized(20, 3);
const int refreshes = tavrin::bench::sized(5, 1);

[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::exit(1);
}

// Runs the GUI thread's queue until nothing is left to do.
void settle()
{
    for (int turn = 0; turn < 4; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

double millisecondsOf(const std::function<void()>& change)
{
    QElapsedTimer clock;
    clock.start();
    change();
    settle();
    return double(clock.nsecsElapsed()) / 1e6;
}

// `count` projects in `root`: a folder with an empty .git folder and a record; every third one
// decided (continue, park, stop in turn), the rest undecided.
void writePortfolio(const QString& root, int count)
{
    DecisionLedgerStore ledger(QDir(root).filePath(QStringLiteral("fixture-ledger.json")));
    const ProjectScanner scanner(ledger);
    const QDateTime decidedAt = QDateTime::currentDateTimeUtc().addDays(-40);
    for (int n = 0; n < count; ++n) {
        const QString folder = QDir(root).filePath(QStringLiteral("project-%1").arg(n, 5, 10, QLatin1Char('0')));
        QDir().mkpath(folder + QStringLiteral("/.git"));
        WibbeltData record = ProjectScanner::newRecord(folder);
        if (n % 3 == 0) {
            PortfolioDecision decision;
            decision.verdict = std::array{Verdict::Weiter, Verdict::Park, Verdict::Stopp}[std::size_t(n / 3 % 3)];
            decision.decidedAt = PortfolioDecision::iso(decidedAt);
            record.decision = decision;
        }
        scanner.writeWibbeltFile(record, ProjectScanner::recordPath(folder));
    }
}

MainWindowView* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<MainWindowView*>(widget))
            return view;
    return nullptr;
}

// The application over the watch folder, started, with the main window open on All Projects.
std::unique_ptr<WibbeltApp> startApplication(const QString& watchFolder, int projects)
{
    WibbeltConfig config = WibbeltConfig::load();
    config.watchedFolders = {WatchFolder::create(watchFolder)};
    if (!config.save())
        fail(QStringLiteral("the configuration could not be saved"));
    auto app = std::make_unique<WibbeltApp>();
    QElapsedTimer waited;
    waited.start();
    while (!app->isStoreStarted()
           || app->store().slice<SteeringStore>().rows().steeringItems().size() != std::size_t(projects)) {
        if (waited.elapsed() > 600000)
            fail(QStringLiteral("the store never held %1 projects").arg(projects));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    app->showMainWindow();
    MainWindow::show(MainList::Alle);
    settle();
    // The list shown before is deleted later, as the application's event loop does once the
    // switch is over; outside any event loop only an explicit call does it, and until then it
    // would go on following every change.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!mainWindow())
        fail(QStringLiteral("no main window"));
    return app;
}

// Every project's row as read from disk.
std::vector<FolderCache> readRows(const WibbeltStore& store)
{
    std::vector<FolderCache> rows;
    for (const auto& project : store.state().discoveredProjects)
        rows.push_back(FolderCache::read(project, store.state().config.watchedFolders));
    return rows;
}

// The rows the list shows, as the peer refills them: the name and a subtitle.
QStringList peerRows(WibbeltStore& store)
{
    QStringList rows;
    for (const SteeringItem& item : store.slice<SteeringStore>().rows().steeringItems())
        rows << item.name + QLatin1Char('\n') + item.proposal.reasons.join(QStringLiteral(" · "));
    return rows;
}

// The peer's three figures in milliseconds, each the same work as the system's: a status label's
// text changed, one row's text changed in place, every row filled afresh.
struct PeerTimes {
    double status = 0;
    double oneRow = 0;
    double refill = 1e9;
};

PeerTimes peerTimes(const QStringList& rows)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* status = new QLabel(QStringLiteral("Status"));
    auto* view = new QListView;
    QStandardItemModel model;
    view->setModel(&model);
    layout->addWidget(view);
    layout->addWidget(status);
    window.resize(460, 800);
    window.show();
    for (const QString& row : rows)
        model.appendRow(new QStandardItem(row));
    settle();
    PeerTimes times;
    for (int i = 0; i < statusChanges; ++i)
        times.status += millisecondsOf([&] { status->setText(QStringLiteral("Status %1").arg(i)); });
    times.status /= statusChanges;
    for (int i = 0; i < decisions; ++i)
        times.oneRow += millisecondsOf(
            [&] { model.item(1 + 3 * i)->setText(rows.at(1 + 3 * i) + QStringLiteral(" ·")); });
    times.oneRow /= decisions;
    for (int run = 0; run < refreshes; ++run) {
        times.refill = std::min(times.refill, millisecondsOf([&] {
                                    model.clear();
                                    for (const QString& row : rows)
                                        model.appendRow(new QStandardItem(row));
                                }));
    }
    if (model.rowCount() != rows.size())
        fail(QStringLiteral("the peer shows %1 of %2 rows").arg(model.rowCount()).arg(rows.size()));
    return times;
}

// One size: prints "SIZE status decision refresh peer" in milliseconds.
int measureSize(int projects)
{
    const QString root = bench::scratchDir();
    bench::isolateHome(root);
    const QString watch = QDir(root).filePath(QStringLiteral("dev"));
    writePortfolio(watch, projects);
    auto app = startApplication(watch, projects);
    WibbeltStore& store = app->store();
    SteeringStore& steering = store.slice<SteeringStore>();

    double status = 0;
    for (int i = 0; i < statusChanges; ++i)
        status += millisecondsOf([&] { store.reportStatus(lcStore(), QStringLiteral("Status %1").arg(i)); });
    status /= statusChanges;

    // A decision lands as the store takes it in: the record written (untimed, on disk), then the
    // project's row replaced. The rows' clock stands still meanwhile, with the rows built afresh
    // at its time: their rebuild once a minute is no part of a decision, and under callgrind the
    // decisions take minutes.
    const QDateTime decisionsAt = dates::now();
    store.setClock([decisionsAt] { return decisionsAt; });
    store.setCachedFolders(readRows(store));
    // The project's search document is built again after each decision: part of its cost, which
    // ends when that build has. Its wait, there for a burst of changes, is none of it.
    SearchStore& search = store.search();
    search.setRebuildDelay(std::chrono::milliseconds(0));
    int buildsEnded = 0;
    const QMetaObject::Connection counting = QObject::connect(&search, &SearchStore::buildEnded,
                                                              [&buildsEnded] { ++buildsEnded; });
    // Every document built for the rows set here first, so that each decision's build is its own.
    search.rebuildSearchDocs();
    bench::waitUntil([&] { return buildsEnded > 0; });
    settle();
    double decision = 0;
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < decisions; ++i) {
        const auto& project = store.state().discoveredProjects.at(std::size_t(1 + 3 * i));
        PortfolioDecision chosen;
        chosen.verdict = i % 2 ? Verdict::Park : Verdict::Stopp;
        chosen.decidedAt = PortfolioDecision::iso(QDateTime::currentDateTimeUtc());
        store.scanner()->setDecision(project, chosen, true);
        FolderCache row = FolderCache::read(project, store.state().config.watchedFolders);
        CALLGRIND_TOGGLE_COLLECT;
        decision += millisecondsOf([&] {
            const int ended = buildsEnded;
            store.cache().replaceRow(std::move(row));
            bench::waitUntil([&] { return buildsEnded > ended; });
        });
        CALLGRIND_TOGGLE_COLLECT;
        const auto& items = steering.rows().steeringItems();
        const auto shown = std::find_if(items.begin(), items.end(),
                                        [&](const SteeringItem& item) { return item.id == project.id; });
        if (shown == items.end() || !shown->decision || shown->decision->verdict != chosen.verdict)
            fail(QStringLiteral("the decision on %1 did not reach the steering rows").arg(project.name));
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    QObject::disconnect(counting);
    store.setClock(&dates::now);
    decision /= decisions;

    const std::vector<FolderCache> rows = readRows(store);
    double refresh = 1e9;
    for (int run = 0; run < refreshes; ++run)
        refresh = std::min(refresh, millisecondsOf([&] { store.setCachedFolders(rows); }));
    if (steering.rows().steeringItems().size() != std::size_t(projects))
        fail(QStringLiteral("after the refresh the steering rows are %1").arg(steering.rows().steeringItems().size()));

    const PeerTimes peer = peerTimes(peerRows(store));
    std::printf("SIZE %d %.4f %.4f %.4f %.4f %.4f %.4f\n", projects, status, decision, refresh, peer.status,
                peer.oneRow, peer.refill);
    MainWindow::release();
    app.reset();
    return endAfterIoPool(0, 10000);
}

// A git scan of real repositories through the store with the window open: the longest stall.
int measureScan(int repositories)
{
    const QString root = bench::scratchDir();
    bench::isolateHome(root);
    const QString watch = QDir(root).filePath(QStringLiteral("repos"));
    bench::makeRepositories(watch, repositories);
    auto app = startApplication(watch, repositories);
    WibbeltStore& store = app->store();
    bench::StallMeter stalls;
    stalls.start();
    store.scans().gitScanOnly();
    while (store.scans().scanTaskRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 longest = stalls.stop();
    if (store.state().scanCompleted != repositories)
        fail(QStringLiteral("the scan finished %1 of %2").arg(store.state().scanCompleted).arg(repositories));
    std::printf("SCAN %d %lld %lld\n", repositories, longest, stalls.longestWork());
    MainWindow::release();
    app.reset();
    return endAfterIoPool(0, 10000);
}

// Runs this program for one size and returns its result line's numbers.
QStringList runChild(const QStringList& arguments, const QByteArray& tag)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A child whose I/O pool is still busy at its end leaves without removing its scratch
    // folder: it makes that folder inside this program's, which goes when this one ends.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), bench::scratchDir());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        fail(QStringLiteral("the run %1 failed").arg(arguments.join(QLatin1Char(' '))));
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith(QByteArray(tag + ' ')))
            return QString::fromUtf8(line).split(QLatin1Char(' ')).mid(1);
    fail(QStringLiteral("the run %1 printed no result").arg(arguments.join(QLatin1Char(' '))));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("--size"))
        return measureSize(arguments.at(2).toInt());
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("--scan"))
        return measureScan(arguments.at(2).toInt());

    bench::header(QStringLiteral(
        "main window with All Projects open: GUI-thread time until idle after a status-line change, one "
        "decision landing and a full refresh, against a QLabel's text changed, one row of a QStandardItemModel in a "
        "QListView changed, and the model filled afresh with the same rows (records are read from disk untimed on both "
        "sides); a git scan of 1,000 repositories "
        "through the store with the window open, longest GUI stall"));
    const struct {
        const char* name;
        double aim;
        const char* peer;
    } measures[] = {{"status-line change", 1, "a QLabel's text changed"},
                    {"one decision", 5, "one QStandardItem's text changed in a QListView"},
                    {"full refresh", 30, "QStandardItemModel refilled"}};
    const std::vector<int> portfolios = bench::sized<std::vector<int>>({1000, 5000}, {100, 500});
    std::vector<QStringList> sizes;
    for (int projects : portfolios)
        sizes.push_back(runChild({QStringLiteral("--size"), QString::number(projects)}, "SIZE"));
    for (std::size_t m = 0; m < std::size(measures); ++m) {
        for (std::size_t s = 0; s < sizes.size(); ++s) {
            const double system = sizes[s].at(int(m) + 1).toDouble() / 1000;
            const double peer = sizes[s].at(int(m) + 4).toDouble() / 1000;
            bench::report(
                QStringLiteral("%1 at %2 projects").arg(QString::fromUtf8(measures[m].name)).arg(portfolios[s]), system,
                peer, QString::fromUtf8(measures[m].peer),
                bench::Aim::reference(s == 0 ? QStringLiteral("under %1 ms").arg(measures[m].aim)
                                             : QStringLiteral("growth")));
        }
        std::printf("  growth %d → %d: %.2f×\n", portfolios[0], portfolios[1],
                    sizes[1].at(int(m) + 1).toDouble() / std::max(1e-9, sizes[0].at(int(m) + 1).toDouble()));
    }
    std::printf("  peer refill growth %d → %d: %.2f×\n", portfolios[0], portfolios[1],
                sizes[1].at(6).toDouble() / sizes[0].at(6).toDouble());
    const QStringList scan = runChild({QStringLiteral("--scan"), QString::number(bench::sized(1000, 20))}, "SCAN");
    std::printf(
        "git scan of %s repositories with the window open: longest GUI stall %s ms (for reference: under 50 ms), "
        "longest stretch of GUI-thread processor time %s ms\n",
        qPrintable(scan.at(0)), qPrintable(scan.at(1)), qPrintable(scan.at(2)));
    return 0;
}
