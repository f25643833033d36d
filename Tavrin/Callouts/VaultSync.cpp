/*
 * Keeps an index of the vault and writes project status and new callouts back to it.
 * scheduleVaultSync() starts a timer whose timeout scans the vault, then writes the status blocks,
 * then files callouts. The coroutines hand the scan, the block writing and the filing to the I/O
 * pool with copies of their input. This object can be destroyed while one of them waits, so they
 * check a QPointer before they use a member again. The read generation, the exporting flag and the
 * stop source keep overlapping or outlived runs apart.
 */
#include "Tavrin/Callouts/VaultSync.h"

#include "Tavrin/Callouts/ObsidianVault.h"
#include "Tavrin/Callouts/VaultExport.h"
#include "Tavrin/Callouts/VaultLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/Locations.h"
#include "common/RunOnIoPool.h"
#include "common/Text.h"

#include <QLocale>
#include <QPointer>

namespace tavrin {
namespace {

// Only the released application writes into a vault it was not pointed at.
bool writingAllowed(const WibbeltConfig& config)
{
    // A path that is set but empty passes here; vaultRoot() treats it as no folder, so a refresh
    // leaves no index to write with.
    return locations::bundleIdentifier() == locations::releaseBundleIdentifier() || config.vaultPath.has_value();
}

} // namespace

VaultSync::VaultSync(WibbeltStore& store, std::chrono::milliseconds wait, QObject* parent)
    : QObject(parent), m_store(store)
{
    // Starting a running timer begins its wait again, so with the default wait, calls at 0, 1 and
    // 2 seconds give one run at 5 seconds.
    m_vaultSyncTask.setSingleShot(true);
    m_vaultSyncTask.setTimerType(Qt::PreciseTimer); // a coarse timer may fire a little before the wait is over
    m_vaultSyncTask.setInterval(wait);
    connect(&m_vaultSyncTask, &QTimer::timeout, this, [this] { refreshAndSyncVault(); });
}

VaultSync::~VaultSync()
{
    // Workers hold a token of this source. writeBlocks() checks it before each note and throws
    // Cancelled, so a run does not go on through all its jobs after the object is gone.
    m_stop.request_stop();
}

std::optional<QString> VaultSync::vaultRoot(const WibbeltConfig& config)
{
    if (config.vaultPath && !config.vaultPath->isEmpty())
        return config.vaultPath;
    return std::nullopt;
}

QString VaultSync::summary(const QDateTime& now, int notes, int callouts)
{
    const QString time =
        QLocale(QLocale::English, QLocale::UnitedStates).toString(now.toLocalTime().time(), u"h:mm AP");
    return time + QStringLiteral(": updated ")
        + text::counted(notes, QStringLiteral("project note"), QStringLiteral("project notes"))
        + QStringLiteral(", filed ") + text::counted(callouts, QStringLiteral("callout"), QStringLiteral("callouts"));
}

QCoro::Task<> VaultSync::refreshVault()
{
    QPointer self(this);
    // A read that ends after a later one began (another folder chosen meanwhile) is dropped.
    const quint64 generation = ++m_readGeneration;
    const std::optional<QString> root = vaultRoot(m_store.state().config);
    if (!root) {
        // The generation has already moved on, so a scan still running for the former folder
        // cannot bring its index back.
        m_vaultIndex.reset();
        Q_EMIT vaultChanged();
        co_return;
    }
    auto scan = [root = *root] { return ObsidianVault::scan(root); };
    try {
        ObsidianVault::Index index = co_await runOnIoPool(std::move(scan));
        if (!self || generation != m_readGeneration)
            co_return;
        m_vaultIndex = std::move(index);
    } catch (const Cancelled&) {
        // A cancelled scan leaves the former index in place and signals nothing.
        co_return;
    }
    Q_EMIT vaultChanged();
}

QCoro::Task<> VaultSync::syncVault(QDateTime now)
{
    QPointer self(this);
    const WibbeltConfig& config = m_store.state().config;
    if (!writingAllowed(config) || !config.vaultWriteEnabled || !m_vaultIndex) {
        // A run with nothing to do still reports its end, so that a listener waiting for it is not
        // left hanging.
        Q_EMIT syncEnded();
        co_return;
    }
    // A copy, because a refresh during the waits below may replace or clear the member. Blocks and
    // filing thus work from the same index.
    const ObsidianVault::Index index = *m_vaultIndex;
    const StoreState& state = m_store.state();
    // The jobs are built here, as the closure is made, so the goal finder and the callouts reader
    // run on the GUI thread. The worker sees only the finished jobs, and the references into the
    // store are not used after the wait.
    auto write = [jobs = VaultStatus::jobs(state.cachedFolders, index, m_goalFinder, listed(), now), now,
                  stop = m_stop.get_token()] { return VaultStatus::writeBlocks(jobs, now, stop); };
    int notes = 0;
    int callouts = 0;
    try {
        notes = co_await runOnIoPool(std::move(write));
        if (!self)
            co_return;
        callouts = co_await exportZurufe(index, now);
        if (!self)
            co_return;
    } catch (const Cancelled&) {
        co_return;
    }
    // The result line is set even when both counts are zero; the log gets it only when something
    // was written.
    m_vaultSyncSummary = summary(now, notes, callouts);
    if (notes > 0 || callouts > 0)
        qCInfo(lcVault).noquote() << QStringLiteral("Vault: ") + *m_vaultSyncSummary;
    Q_EMIT vaultChanged();
    Q_EMIT syncEnded();
}

QCoro::Task<int> VaultSync::exportZurufe(ObsidianVault::Index index, QDateTime now)
{
    // A run that starts while another files callouts leaves the filing to that one.
    if (m_vaultExporting)
        co_return 0;
    QPointer self(this);
    // Nothing suspends between the test above and this line, so two runs on the GUI thread cannot
    // both get past it.
    m_vaultExporting = true;
    QCoro::Task<> reading = readUnreadLinks(index, now);
    co_await reading;
    if (!self)
        co_return 0;
    // The callouts are listed again here, after the links were read, since the list may have
    // changed during that wait.
    VaultExport::Run run{VaultExportRecord::path(),
                         std::move(index),
                         listed(),
                         now,
                         m_store.state().config.userNameOrAccount(),
                         m_pageReader};
    auto file = [run = std::move(run), stop = m_stop.get_token()] { return VaultExport::exportZurufe(run, stop); };
    int filed = 0;
    try {
        filed = co_await runOnIoPool(std::move(file));
    } catch (const Cancelled&) {
    }
    // Reset after a cancelled run too; otherwise later runs would file nothing.
    if (self)
        m_vaultExporting = false;
    co_return filed;
}

QCoro::Task<> VaultSync::readUnreadLinks(ObsidianVault::Index index, QDateTime now)
{
    if (!m_linkFetcher || !m_pageReader)
        co_return;
    QPointer self(this);
    const VaultExportRecord record = VaultExport::readRecord(VaultExportRecord::path(), now);
    for (const Find& find : VaultExport::candidates(listed(), record, index.zurufIds, now)) {
        const QUrl url(find.rawValue, QUrl::StrictMode);
        // Skips text callouts, values that are no absolute URL under strict parsing, and links
        // whose text is already stored, so each of those costs no fetch.
        if (find.kind == Find::Kind::Text || !url.isValid() || url.scheme().isEmpty() || m_pageReader(find))
            continue;
        // The copy lives in this coroutine across the wait, so a call to setLinkFetcher()
        // meanwhile cannot destroy the function being run.
        LinkFetcher fetch = m_linkFetcher;
        QCoro::Task<LinkReading> fetching = fetch(url);
        const LinkReading read = co_await fetching;
        if (!self)
            co_return;
        // A reading that brought neither a transcript nor text is not saved, so it does not pass
        // for a page that was read.
        if (read.spoken || !read.text.isEmpty())
            LinkText{find.rawValue, now, read.text, {}, read.spoken}.save(find.id);
    }
}

QCoro::Task<> VaultSync::refreshAndSyncVault()
{
    QPointer self(this);
    co_await refreshVault();
    // The time is taken after the scan, so the quiet time of the notes is measured from the start
    // of the writing.
    if (self)
        co_await syncVault(m_store.now());
}

std::vector<Find> VaultSync::listed() const
{
    return m_callouts ? m_callouts() : std::vector<Find>();
}

void VaultSync::scheduleVaultSync()
{
    m_vaultSyncTask.start();
}

} // namespace tavrin
