#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WatchFolders.h"
#include "common/Defaults.h"
#include "tests/support/EventWaits.h"
#include "tests/support/GitRepo.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestEnv.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

namespace tavrin::test {

QStringList displayNames(const std::vector<FolderCache>& cache)
{
    QStringList out;
    for (const FolderCache& row : cache)
        out << row.displayName;
    return out;
}

QStringList projectNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

FolderCache absentProject(const QString& name, std::optional<PortfolioDecision::Verdict> verdict, bool frozen)
{
    WibbeltData data;
    data.frozen = frozen;
    if (verdict) {
        PortfolioDecision decision;
        decision.verdict = *verdict;
        data.decision = decision;
    }
    return {QUuid::createUuid(), name, homeDir() + QStringLiteral("/gone/") + name, data, true};
}

std::optional<WibbeltData> StoreFixture::record(const QString& path)
{
    return FolderCache::decodeRecord(readFile(ProjectScanner::recordPath(path)));
}

StoreFixture::StoreFixture()
{
    static int made = 0;
    m_root = homeDir() + QStringLiteral("/store-%1").arg(++made);
    QDir().mkpath(m_root);
    Defaults::standard().remove(QString::fromLatin1(WibbeltConfig::defaultsKey));
    m_ledger = std::make_unique<DecisionLedgerStore>(m_root + QStringLiteral("/decisions.json"));
    m_store = std::make_unique<WibbeltStore>(*m_ledger);
}

// The ledger restore's worker reads the ledger this fixture owns: it must have ended before the
// ledger goes, however slow the machine (a sanitizer build under load takes more than 5 s). A test
// may leave the scan state set on purpose, so only a restore still running fails it.
StoreFixture::~StoreFixture()
{
    settle();
    if (!m_store->ledgerRestore().idle())
        QTest::qFail("a ledger restore was still running when the store fixture went", __FILE__, __LINE__);
}

QString StoreFixture::repositories(const QString& folder, const QStringList& names) const
{
    const QString path = m_root + QLatin1Char('/') + folder;
    for (const QString& name : names)
        GitRepo(path + QLatin1Char('/') + name)
            .commit(QStringLiteral("README.md"), name.toUtf8(), QStringLiteral("Start ") + name);
    return path;
}

void StoreFixture::watch(const QString& folder)
{
    m_store->changeConfig([&](WibbeltConfig& config) { config.watchedFolders.push_back(WatchFolder::create(folder)); });
    await(m_store->folders().rediscoverProjects());
    await(m_store->cache().refreshCache());
}

void StoreFixture::await(QCoro::Task<> task, int guardMs)
{
    bool done = false;
    auto finish = [&done](QCoro::Task<> inner) -> QCoro::Task<> {
        co_await inner;
        done = true;
    };
    QCoro::Task<> running = finish(std::move(task));
    QTRY_VERIFY_WITH_TIMEOUT(done, guardMs);
}

bool StoreFixture::settle(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    auto busy = [this] {
        return m_store->scans().scanTaskRunning() || m_store->state().isScanning || !m_store->ledgerRestore().idle();
    };
    // Handling what the last step queued may start more work (a refresh starts a ledger
    // reconciliation): settled only when nothing runs once that is handled.
    do {
        (void)QTest::qWaitFor([&busy] { return !busy(); }, int(deadline.remainingTime()));
        handleQueuedCalls(m_store.get(), int(deadline.remainingTime()));
    } while (busy() && !deadline.hasExpired());
    return !busy();
}

} // namespace tavrin::test
