#pragma once

// Puts back into the project records the decisions and in-progress marks that only the
// decision ledger still holds, after every full rebuild of the project cache. What a record
// holds wins and is adopted into the ledger. A project in the middle of a git operation
// (rebase, merge, cherry-pick, revert, a held index lock) is left for the next time, and a
// repair already under way is never started twice.

#include "Tavrin/Records/DecisionLedger.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

#include <vector>

namespace tavrin {

class DecisionLedgerStore;
class WibbeltStore;

class LedgerRestore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LedgerRestore)

public:
    // `ledger` is the store's, which its scanner mirrors decisions into.
    LedgerRestore(WibbeltStore& store, DecisionLedgerStore& ledger);

    // Reconciles at once and starts the record writes; returns before any is written.
    void restoreFromLedger();
    QCoro::Task<> reconcile();
    // Paths whose repair is under way.
    const QSet<QString>& ledgerRestoring() const { return m_restoring; }
    bool idle() const { return m_restoring.isEmpty() && m_reconciling == 0; }

    static bool gitOperationUnderWay(const QString& projectPath);
    // "decision “Park” and In Progress"
    static QString describe(const DecisionLedger::Repair& repair);

Q_SIGNALS:
    // idle() changed.
    void idleChanged();

private:
    QCoro::Task<> write(std::vector<DecisionLedger::ChosenRepair> repairs);
    QCoro::Task<> writeOne(DecisionLedger::ChosenRepair chosen);
    // Runs `change` and tells whether it made the slice idle or busy.
    void changeWork(const std::function<void()>& change);

    WibbeltStore& m_store;
    DecisionLedgerStore& m_ledger;
    QSet<QString> m_restoring;
    int m_reconciling = 0; // reconciliations under way
};

} // namespace tavrin
