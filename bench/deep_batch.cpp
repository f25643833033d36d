// A forced batch of deep analyses of 30 generated repositories through the store, against an AI
// back end that answers each analysis after a fixed 200 ms: three run at once, so the batch
// cannot take less than 30 × 200 ms ÷ 3 = 2 s. The peer is that bound measured: three shell
// loops side by side, each sleeping 200 ms ten times. The store's side also refreshes each
// project's git facts and writes its record; a timer on the GUI thread measures the longest stall.

#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WatchFolders.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/GeneratedRepositories.h"
#include "bench/support/QuickMode.h"
#include "bench/support/StallMeter.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/analysis/AnalysisFixture.h"

#include <QCoreApplication>
#include <QDir>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The defaults; other counts and latencies on the command line serve a closer look.
const int defaultProjects = tavrin::bench::sized(30, 6);
const int defaultLatencyMs = tavrin::bench::sized(200, 50);

} // namespace

int main(int argc, char** argv)
{
    using namespace tavrin;
    const QString root = bench::scratchDir();
    bench::isolateHome(root);
    QCoreApplication app(argc, argv);
    const int projects = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultProjects;
    const auto latency = std::chrono::milliseconds(argc > 2 ? std::max(0, std::atoi(argv[2])) : defaultLatencyMs);
    bench::header(
        QStringLiteral("forced deep analysis batch of %1 projects, AI answers after %2 ms, three at once: the "
                       "store (git facts, AI call, record writes) against three shell loops of sleeps")
            .arg(projects)
            .arg(latency.count()));

    const QString repos = QDir(root).filePath(QStringLiteral("repos"));
    bench::makeRepositories(repos, projects);
    DecisionLedgerStore ledger(QDir(root).filePath(QStringLiteral("decisions.json")));
    WibbeltStore store(ledger);
    AnalysisStore& analyses = store.attach<AnalysisStore>();
    auto provider = std::make_shared<test::FakeAIProvider>();
    for (int i = 0; i < projects; ++i)
        provider->answerAnalyze(test::deepReport(70)); // a finished deep analysis: all six dimensions rated
    provider->setBeforeAnswer([latency](const test::FakeAIProvider::Call&) { std::this_thread::sleep_for(latency); });
    store.setAIProvider(provider);
    store.changeConfig([&](WibbeltConfig& config) { config.watchedFolders.push_back(WatchFolder::create(repos)); });
    QCoro::waitFor(store.folders().rediscoverProjects());
    QCoro::waitFor(store.cache().refreshCache());

    bench::StallMeter stalls;
    stalls.start();
    const double system = bench::timeBest(
        1, [&] { QCoro::waitFor(analyses.runDeepBatch(store.state().discoveredProjects, true)); });
    const qint64 longestStall = stalls.stop();

    const QString expected = QStringLiteral("✅ Deep analysis done: %1 projects").arg(projects);
    if (store.state().statusLine() != expected || provider->calls().size() != size_t(projects)) {
        std::fprintf(stderr, "the batch ended with \"%s\" after %zu analyses\n", qPrintable(store.state().statusLine()),
                     provider->calls().size());
        return 1;
    }
    for (const FolderCache& row : store.state().cachedFolders) {
        if (!row.data || !row.data->scan || !row.data->scan->deep) {
            std::fprintf(stderr, "no deep analysis stored for %s\n", qPrintable(row.path));
            return 1;
        }
    }

    // Each of the three loops sleeps its share of the analyses.
    QString loop = QStringLiteral("(for i in");
    for (int i = 0; i < (projects + 2) / 3; ++i)
        loop += QStringLiteral(" %1").arg(i);
    loop += QStringLiteral("; do sleep %1; done) &").arg(double(latency.count()) / 1000);
    const double peer = bench::timeShell(1, loop + loop + loop + QStringLiteral(" wait"));
    bench::report(QStringLiteral("deep_batch (%1 projects, %2 ms per analysis)").arg(projects).arg(latency.count()),
                  system, peer, QStringLiteral("three shell loops of the same sleeps side by side"),
                  bench::Aim::ratioAtMost(1.15));
    const double bound = double(projects) * double(latency.count()) / 1000 / 3;
    std::printf("bound %d × %lld ms ÷ 3 = %.3f s; the batch took %.3f s, %.2f times the bound\n", projects,
                static_cast<long long>(latency.count()), bound, system, bound > 0 ? system / bound : 0.0);
    std::printf("longest GUI-thread stall during the batch: %lld ms, %.1f s into it (for reference: under 50 ms)\n",
                longestStall, double(stalls.longestAt()) / 1000);
    return 0;
}
