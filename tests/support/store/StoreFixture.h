#pragma once

// A store of its own for one test: a fresh decision ledger, no saved configuration, and
// helpers to lay out real repositories in a watch folder and to wait for the store's work.

#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tavrin::test {

// The display names of cached projects, in cache order.
QStringList displayNames(const std::vector<FolderCache>& cache);
// "p00", "p01", … for `count` projects.
QStringList projectNames(int count);
// A cached project whose folder does not exist below the test HOME, so that Git answers nothing
// for it.
FolderCache absentProject(const QString& name, std::optional<PortfolioDecision::Verdict> verdict = std::nullopt,
                          bool frozen = false);

class StoreFixture final {
public:
    StoreFixture();
    ~StoreFixture();

    WibbeltStore& store() { return *m_store; }
    DecisionLedgerStore& ledger() { return *m_ledger; }
    // A folder of its own below the test HOME.
    const QString& root() const { return m_root; }

    // Repositories `names` in <root>/<folder>, one commit each; returns the folder path.
    QString repositories(const QString& folder, const QStringList& names) const;
    // Adds `folder` as a watch folder and waits for the rediscovery and cache refresh.
    void watch(const QString& folder);
    // Waits for a coroutine of the store; the guard against a hang fails the test after
    // `guardMs` (20 s unless the work itself may take longer).
    void await(QCoro::Task<> task, int guardMs = 20000);
    // The same for a task with a value: its value, or nothing when it did not end in time.
    template <typename T>
    std::optional<T> await(QCoro::Task<T> task, int guardMs = 20000)
    {
        std::optional<T> value;
        auto keep = [&value](QCoro::Task<T> inner) -> QCoro::Task<> { value.emplace(co_await inner); };
        await(keep(std::move(task)), guardMs);
        return value;
    }
    // The record on disk of the project at `path`; absent when missing or undecodable.
    static std::optional<WibbeltData> record(const QString& path);
    // Waits until no scan task runs and no ledger restore is under way, also after the events
    // queued meanwhile have been handled; false when still busy after `timeoutMs`.
    bool settle(int timeoutMs = 20000);

private:
    QString m_root;
    std::unique_ptr<DecisionLedgerStore> m_ledger;
    std::unique_ptr<WibbeltStore> m_store;
};

} // namespace tavrin::test
