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
    std::vector<DecisionLedger::RecordState> files;
    for (const FolderCache& row : m_store.state().cachedFolders)
        if (row.data)
            files.push_back({row.path, row.data->decision, row.data->inProgressSince});
    changeWork([this] { ++m_reconciling; });
    // The ledger file is read and written on a worker; projects in a git operation wait.
    const std::function<std::vector<DecisionLedger::Repair>()> reconcileLedger = [ledger = &m_ledger, files] {
        const auto reconciliation = DecisionLedger::repairs(files, ledger->snapshot());
        ledger->replace(reconciliation.adopt);
        std::vector<DecisionLedger::Repair> ready;
        for (const auto& repair : reconciliation.restore)
            if (!gitOperationUnderWay(repair.path))
                ready.push_back(repair);
        return ready;
    };
    std::vector<DecisionLedger::Repair> ready = co_await runOnIoPool(reconcileLedger);
    if (!self)
        co_return;
    std::vector<DecisionLedger::Repair> selected;
    changeWork([&] {
        --m_reconciling;
        for (const auto& repair : ready) {
            if (m_restoring.contains(repair.path))
                continue;
            m_restoring.insert(repair.path);
            selected.push_back(repair);
        }
    });
    if (!selected.empty())
        co_await write(std::move(selected));
}

void LedgerRestore::changeWork(const std::function<void()>& change)
{
    const bool wasIdle = idle();
    change();
    if (idle() != wasIdle)
        Q_EMIT idleChanged();
}

QCoro::Task<> LedgerRestore::write(std::vector<DecisionLedger::Repair> repairs)
{
    QPointer self(this);
    for (const auto& repair : repairs) {
        QCoro::Task<> writing = writeOne(repair);
        co_await writing;
        if (!self)
            co_return;
    }
    changeWork([&] {
        for (const auto& repair : repairs)
            m_restoring.remove(repair.path);
    });
}

QCoro::Task<> LedgerRestore::writeOne(DecisionLedger::Repair repair)
{
    QPointer self(this);
    const auto& discovered = m_store.state().discoveredProjects;
    const auto found = std::find_if(discovered.begin(), discovered.end(),
                                    [&](const auto& project) { return project.path == repair.path; });
    if (found == discovered.end())
        co_return; // gone since the selection; the next reconciliation sees it again
    const WibbeltStore::DiscoveredProject project = *found;
    const std::function<void()> restore = [scanner = m_store.scanner(), project, repair] {
        // The mark is written only once the decision is back.
        if (repair.decision)
            scanner->setDecision(project, repair.decision,
                                 repair.decision->verdict != PortfolioDecision::Verdict::Weiter);
        if (repair.inProgressSince)
            scanner->setInProgress(project, repair.inProgressSince);
    };
    bool restored = true;
    try {
        co_await runOnIoPool(restore);
    } catch (const std::exception& error) {
        restored = false;
        WibbeltLogger::write(lcStore(), QtCriticalMsg,
                             QStringLiteral("ledger restore ") + project.name + QStringLiteral(": ")
                                 + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    if (restored) {
        const QString parts = describe(repair);
        WibbeltLogger::write(lcStore(), QtInfoMsg,
                             QStringLiteral("Restored in ") + project.name + QStringLiteral(": ") + parts
                                 + QStringLiteral(" — the .wibbelt had lost it"));
        m_store.reportStatus(lcStore(), project.name + QStringLiteral(": restored ") + parts);
    }
    co_await m_store.cache().refreshOne(project);
}

} // namespace tavrin
