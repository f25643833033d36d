/*
 * Writes decisions and in-progress marks that the ledger still holds back into project records
 * that lost them. reconcile() gathers the cached states, compares them with the ledger on a worker
 * and claims the chosen paths in m_restoring; write() then takes them one by one through
 * writeOne() and releases the claims at the end. changeWork() wraps the changes to that shared
 * state and signals when the object turns busy or idle. Since the steps suspend, a QPointer is
 * checked before members are used again.
 */
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/StoreLog.h"

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QFileInfo>
#include <QPointer>

namespace tavrin {

namespace {

// Looked for inside the project's .git folder, in this order.
const QStringList& gitOperationMarkers()
{
    static const QStringList markers{QStringLiteral("rebase-merge"), QStringLiteral("rebase-apply"),
                                     QStringLiteral("MERGE_HEAD"),   QStringLiteral("CHERRY_PICK_HEAD"),
                                     QStringLiteral("REVERT_HEAD"),  QStringLiteral("index.lock")};
    return markers;
}

} // namespace

LedgerRestore::LedgerRestore(WibbeltStore& store, DecisionLedgerStore& ledger) : m_store(store), m_ledger(ledger)
{
}

bool LedgerRestore::gitOperationUnderWay(const QString& projectPath)
{
    // One existing marker is enough to hold the project back for now; a later reconciliation can
    // pick it up.
    for (const QString& marker : gitOperationMarkers())
        if (QFileInfo::exists(projectPath + QStringLiteral("/.git/") + marker))
            return true;
    return false;
}

QString LedgerRestore::describe(const DecisionLedger::Repair& repair)
{
    QStringList parts;
    if (repair.decision)
        parts << QStringLiteral("decision “") + PortfolioDecision::label(repair.decision->verdict)
                + QStringLiteral("”");
    if (repair.inProgressSince)
        parts << QStringLiteral("In Progress");
    return parts.join(QStringLiteral(" and "));
}

void LedgerRestore::restoreFromLedger()
{
    reconcile(); // detached: it starts the record writes itself
}

QCoro::Task<> LedgerRestore::reconcile()
{
    QPointer self(this);
    std::vector<DecisionLedger::RecordState> cached;
    // Only rows with a decoded record offer a state to compare.
    for (const FolderCache& row : m_store.state().cachedFolders)
        if (row.data)
            cached.push_back({row.path, row.data->decision, row.data->inProgressSince});
    changeWork([this] { ++m_reconciling; });
    // The cache only says which records to look at: it may be a moment behind a decision or its
    // undo. Those are read again on a worker, at one moment with the ledger; projects in a git
    // operation wait.
    const std::function<std::vector<DecisionLedger::ChosenRepair>()> reconcileLedger = [scanner = m_store.scanner(),
                                                                                        ledger = &m_ledger, cached] {
        // This object may be gone while the worker runs this, so no member is used here; the
        // captured ledger pointer must stay valid until the job ends.
        const std::vector<QString> unsettled = DecisionLedger::unsettled(cached, ledger->snapshot());
        std::vector<DecisionLedger::ChosenRepair> ready;
        if (unsettled.empty())
            return ready;
        for (const auto& chosen : scanner->reconcileWithLedger(unsettled))
            if (!gitOperationUnderWay(chosen.repair.path))
                ready.push_back(chosen);
        return ready;
    };
    std::vector<DecisionLedger::ChosenRepair> ready = co_await runOnIoPool(reconcileLedger);
    if (!self)
        co_return;
    std::vector<DecisionLedger::ChosenRepair> selected;
    // Lowering the count and claiming the paths form one change, so idle() is compared before and
    // after both and no idle moment shows between them.
    changeWork([&] {
        --m_reconciling;
        for (const auto& chosen : ready) {
            // An overlapping reconciliation has claimed this path and not yet released it, so a
            // second write is skipped.
            if (m_restoring.contains(chosen.repair.path))
                continue;
            m_restoring.insert(chosen.repair.path);
            selected.push_back(chosen);
        }
    });
    if (!selected.empty())
        co_await write(std::move(selected));
}

void LedgerRestore::changeWork(const std::function<void()>& change)
{
    // Read before the change, so that one which leaves idle() as it was sends no signal.
    const bool wasIdle = idle();
    change();
    if (idle() != wasIdle)
        Q_EMIT idleChanged();
}

QCoro::Task<> LedgerRestore::write(std::vector<DecisionLedger::ChosenRepair> repairs)
{
    QPointer self(this);
    for (const auto& chosen : repairs) {
        QCoro::Task<> writing = writeOne(chosen);
        co_await writing;
        if (!self)
            co_return;
    }
    // The claims are held until the whole batch is through. Projects whose write failed are
    // released too, so that a later reconciliation can take them again.
    changeWork([&] {
        for (const auto& chosen : repairs)
            m_restoring.remove(chosen.repair.path);
    });
}

QCoro::Task<> LedgerRestore::writeOne(DecisionLedger::ChosenRepair chosen)
{
    QPointer self(this);
    const auto& discovered = m_store.state().discoveredProjects;
    const auto found = std::find_if(discovered.begin(), discovered.end(),
                                    [&](const auto& project) { return project.path == chosen.repair.path; });
    if (found == discovered.end())
        co_return; // gone since the selection; the next reconciliation sees it again
    // Copied, because found points into the store's list, which may change during the awaits
    // below.
    const WibbeltStore::DiscoveredProject project = *found;
    const std::function<bool()> restore = [scanner = m_store.scanner(), project, chosen] {
        return scanner->restoreFromLedger(project, chosen);
    };
    // Stays false when the write throws, so a failure is logged and then ends this project without
    // a success message.
    bool restored = false;
    try {
        restored = co_await runOnIoPool(restore);
    } catch (const std::exception& error) {
        WibbeltLogger::write(lcStore(), QtCriticalMsg,
                             QStringLiteral("ledger restore ") + project.name + QStringLiteral(": ")
                                 + QString::fromUtf8(error.what()));
    }
    if (!self || !restored)
        co_return; // a decision or undo made since the choice stands; the next reconciliation looks again
    const QString parts = describe(chosen.repair);
    WibbeltLogger::write(lcStore(), QtInfoMsg,
                         QStringLiteral("Restored in ") + project.name + QStringLiteral(": ") + parts
                             + QStringLiteral(" — the .wibbelt had lost it"));
    m_store.reportStatus(lcStore(), project.name + QStringLiteral(": restored ") + parts);
    // The record on disk is now newer than the cached row, and the next reconciliation starts from
    // the cache, so the row is refreshed here.
    co_await m_store.cache().refreshOne(project);
}

} // namespace tavrin
