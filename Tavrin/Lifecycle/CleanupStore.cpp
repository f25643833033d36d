/*
 * Holds the clean-up list in memory, and passes each change through saved(), which tells listeners
 * and writes the whole list. Docker removals run on the I/O pool while the list stays open to
 * change, so their result is matched against the list again afterwards.
 */
#include "Tavrin/Lifecycle/CleanupStore.h"

#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "Tavrin/Lifecycle/LifecycleLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {

CleanupStore::CleanupStore(WibbeltStore& store, QString path) : m_store(store), m_path(std::move(path))
{
    CleanupList::Loaded loaded = CleanupList::load(m_path);
    m_list = std::move(loaded.list);
    // Remembered from reading until a save succeeds, so that the first successful write keeps the
    // old file aside.
    m_keepAside = loaded.unreadable;
    for (const QString& dropped : loaded.dropped)
        WibbeltLogger::write(lcLifecycle(), QtWarningMsg, QStringLiteral("clean-up list: not read: ") + dropped);
}

// The pointer leads into the list's vector: use it before the next add or resolve, which may move
// or erase the entry.
const CleanupEntry* CleanupStore::entry(const QString& projectPath) const
{
    const auto found = std::ranges::find(m_list.entries, projectPath, &CleanupEntry::projectPath);
    return found == m_list.entries.end() ? nullptr : &*found;
}

void CleanupStore::add(CleanupEntry entry)
{
    m_list.add(std::move(entry));
    saved();
}

void CleanupStore::resolveCleanup(const QString& projectPath, const QString& traceId)
{
    m_list.resolve(projectPath, traceId);
    saved();
}

namespace {

// The writable counterpart of entry(), one level deeper; its pointer has the same short life.
CloudTrace* traceIn(CleanupList& list, const QString& projectPath, const QString& traceId)
{
    const auto entry = std::ranges::find(list.entries, projectPath, &CleanupEntry::projectPath);
    if (entry == list.entries.end())
        return nullptr;
    const auto trace = std::ranges::find_if(entry->traces, [&](const CloudTrace& t) { return t.id() == traceId; });
    return trace == entry->traces.end() ? nullptr : &*trace;
}

} // namespace

// Both texts are taken by value because the coroutine still needs them after the wait, when the
// caller's strings may be gone.
QCoro::Task<> CleanupStore::removeDockerTrace(QString projectPath, QString traceId)
{
    const CleanupEntry* found = entry(projectPath);
    if (!found || found->foreign || m_dockerRemovals.contains(traceId))
        co_return;
    const CloudTrace* trace = traceIn(m_list, projectPath, traceId);
    if (!trace || !CloudTraceScanner::hasDockerWork(*trace))
        co_return;
    // Entered before the wait, so a second call for the same trace stops at the check above.
    m_dockerRemovals.insert(traceId);
    m_store.reportStatus(lcLifecycle(),
                         QStringLiteral("Removing Docker leftovers of ") + found->projectName + QStringLiteral("…"));
    QPointer self(this);
    // Works on a copy of the trace, as the recorded one may move or vanish while the pool thread
    // is busy.
    const std::function<CloudTraceScanner::DockerRemoval()> remove = [copy = *trace, projectPath] {
        return CloudTraceScanner::removeDocker(copy, true, projectPath);
    };
    const CloudTraceScanner::DockerRemoval removal = co_await runOnIoPool(remove);
    if (!self)
        co_return;
    // Released before the trace is looked up again, so the id does not stay blocked if the trace
    // has left the list.
    m_dockerRemovals.remove(traceId);
    m_store.reportStatus(lcLifecycle(), removal.note);
    WibbeltLogger::write(lcLifecycle(), QtInfoMsg,
                         QStringLiteral("clean-up list ") + traceId + QStringLiteral(": ") + removal.note);
    // The list may have changed while Docker ran: only a trace still recorded is touched.
    CloudTrace* still = traceIn(m_list, projectPath, traceId);
    if (!still)
        co_return;
    if (!removal.left)
        m_list.resolve(projectPath, traceId);
    else
        *still = *removal.left;
    saved();
}

void CleanupStore::saved()
{
    // Sent before writing, so views follow the list in memory even when the save fails.
    Q_EMIT cleanupChanged();
    const Result<void> written = m_list.save(m_path, m_keepAside);
    if (!written) {
        // m_keepAside stays as it was, so the next attempt still keeps an unread file aside.
        m_store.reportFailure(lcLifecycle(), QStringLiteral("Clean-up list not saved: ") + written.error());
        return;
    }
    m_keepAside = false;
}

} // namespace tavrin
