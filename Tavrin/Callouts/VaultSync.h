#pragma once

// The store's side of the notes vault: the index as last read, the debounced write-back that
// refreshes the projects' status blocks and files new callouts, and the one-line result the
// settings and the automation bridge show. GUI thread only; file work runs on the I/O pool.

#include "Tavrin/Callouts/LinkReading.h"
#include "Tavrin/Callouts/LinkText.h"
#include "Tavrin/Callouts/VaultIndex.h"
#include "Tavrin/Callouts/VaultStatus.h"
#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

namespace tavrin {

class WibbeltStore;
struct WibbeltConfig;

class VaultSync final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VaultSync)

public:
    // Bursts of changes within this give one write-back.
    static constexpr std::chrono::milliseconds debounce{3000};

    // A callout's stored link text for its note; blocking, run on a worker; absent when there is none.
    using PageReader = std::function<std::optional<LinkText>(const Find& find)>;
    // Reads a link now (GUI thread): for a link callout filed without a stored link text.
    using LinkFetcher = std::function<QCoro::Task<LinkReading>(QUrl url)>;
    // The callouts as listed now (none until one is set).
    using CalloutsReader = std::function<std::vector<Find>()>;
    // The open goal of a project folder, if any.
    using GoalFinder = std::function<std::optional<VaultStatus::OpenGoal>(const QString& path)>;

    explicit VaultSync(WibbeltStore& store, std::chrono::milliseconds wait = debounce, QObject* parent = nullptr);
    ~VaultSync() override;

    // The vault folder: the one chosen in the settings. This desktop has no default vault.
    static std::optional<QString> vaultRoot(const WibbeltConfig& config);
    // "1:05 PM: updated 0 project notes, filed 1 callout".
    static QString summary(const QDateTime& now, int notes, int callouts);

    const std::optional<ObsidianVault::Index>& vaultIndex() const { return m_vaultIndex; }
    const std::optional<QString>& vaultSyncSummary() const { return m_vaultSyncSummary; }
    bool vaultExporting() const { return m_vaultExporting; }
    // A debounced run is waiting.
    bool vaultSyncPending() const { return m_vaultSyncTask.isActive(); }

    void setCallouts(CalloutsReader reader) { m_callouts = std::move(reader); }
    void setPageReader(PageReader reader) { m_pageReader = std::move(reader); }
    void setLinkFetcher(LinkFetcher fetcher) { m_linkFetcher = std::move(fetcher); }
    void setGoalFinder(GoalFinder finder) { m_goalFinder = std::move(finder); }

    // Re-reads the vault into vaultIndex (none without a vault folder).
    QCoro::Task<> refreshVault();
    // One write-back run; does nothing unless vault writing is on and there is an index.
    QCoro::Task<> syncVault(QDateTime now);
    QCoro::Task<> refreshAndSyncVault();
    // Re-reads and writes back `wait` after the last call; returns at once.
    void scheduleVaultSync();

Q_SIGNALS:
    // The index or the result line changed.
    void vaultChanged();
    // A write-back run ended (also one that did nothing).
    void syncEnded();

private:
    std::vector<Find> listed() const;
    QCoro::Task<int> exportZurufe(ObsidianVault::Index index, QDateTime now);
    // Reads the links of the callouts due for filing that have no link text yet and keeps what
    // they said as their link text, so that their notes carry the page.
    QCoro::Task<> readUnreadLinks(ObsidianVault::Index index, QDateTime now);

    WibbeltStore& m_store;
    CalloutsReader m_callouts;
    std::optional<ObsidianVault::Index> m_vaultIndex;
    std::optional<QString> m_vaultSyncSummary;
    QTimer m_vaultSyncTask;
    bool m_vaultExporting = false;
    PageReader m_pageReader;
    LinkFetcher m_linkFetcher;
    GoalFinder m_goalFinder;
    quint64 m_readGeneration = 0;
    std::stop_source m_stop;
};

} // namespace tavrin
