#pragma once

// The one owner of the decision ledger file. The ledger is read once, when the store is
// made; every change is written at once, under the store's lock, and only when it changed
// something. Callers are never told of a failed write: it is logged, and the next
// successful write carries the change.

#include "Tavrin/Records/DecisionLedger.h"
#include "common/RecordFile.h"

#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace tavrin {

class DecisionLedgerStore {
public:
    explicit DecisionLedgerStore(QString path);
    DecisionLedgerStore(const DecisionLedgerStore&) = delete;
    DecisionLedgerStore& operator=(const DecisionLedgerStore&) = delete;

    // The process-wide store at defaultPath().
    static DecisionLedgerStore& shared();
    // "decisions.json" in the support folder under the release bundle identifier,
    // "decisions-<identifier>.json" under another; unbundled and test runs use
    // "brummholt-decisions-unbundled.json" in the temporary folder.
    static QString defaultPath();

    QString path() const { return m_path; }

    // None clears the decision (or the stamp) but keeps the entry.
    void recordDecision(const std::optional<PortfolioDecision>& decision, const QString& projectPath);
    void recordInProgress(const std::optional<QString>& since, const QString& projectPath);
    void replace(const DecisionLedger& ledger);
    DecisionLedger snapshot() const;

private:
    void load();
    void update(const std::function<void(DecisionLedger&)>& change);
    void write();

    const QString m_path;
    mutable std::mutex m_mutex;
    // What the file on disk holds that the ledger could not take over is copied aside before
    // the first write replaces it.
    RecordFile m_file;
    DecisionLedger m_ledger;
};

} // namespace tavrin
