#pragma once

// The store's actions on one local project once the user has made up their mind about it
// (description, freezing, retiring, landing URL, archive, delete), and on repositories that
// exist only on GitHub (inventory, archive, delete, clone). Every action finds its project by
// id (an unknown id does nothing), reports on the status line and logs; a write is reported
// only once it succeeded, a failed one as "⚠️ … not saved". The inventory it fills into the read
// model, for the steering; a reactivated project's decision it asks of the steering through the
// orders the application hands it.

#include "Tavrin/ArchiveRun/ArchiveBalance.h"
#include "Tavrin/Lifecycle/CloudTrace.h"
#include "Tavrin/Lifecycle/DecisionOrders.h"
#include "Tavrin/Lifecycle/DeletePlan.h"
#include "Tavrin/Lifecycle/LifecycleRequests.h"
#include "Tavrin/Lifecycle/OwnFork.h"
#include "Tavrin/Lifecycle/RepoStanding.h"
#include "Tavrin/ReadModel/InventoryReading.h"
#include "Tavrin/ReadModel/LifecycleReading.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class LifecycleStore final : public QObject,
                             public InventoryReading,
                             public LifecycleReading,
                             public LifecycleRequests {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LifecycleStore)

public:
    // An unforced inventory refresh waits this long after the last load that found repositories.
    static constexpr qint64 inventoryMaxAgeSeconds = 3600;

    explicit LifecycleStore(WibbeltStore& store, QObject* parent = nullptr);
    // Ends the gh runs under way; an archive run moves no further folder.
    ~LifecycleStore() override;

    const LifecycleState& state() const override { return m_state; }
    // What it asks of the steering; the application fills them.
    DecisionOrders& decisionOrders() { return m_decisionOrders; }

    // True when the path is, as exact text, one of the configured watch folders.
    bool isWatchFolder(const QString& path) const;
    // The inventory repositories that match no cached project, sorted by name.
    std::vector<GitHubRepo> remoteOnlyRepos() const override;
    // Whose the project's repository is and whether it is a fork, from its record's remote and
    // the last inventory; local without a project or remote.
    RepoStanding standing(const QUuid& id) const;

    QCoro::Task<> setOwnerIntent(QUuid id, QString text) override;
    QCoro::Task<> toggleFrozen(QUuid id) override;
    QCoro::Task<> toggleRetired(QUuid id) override;
    QCoro::Task<> setLandingUrl(QUuid id, QString url) override;
    // Marks the project retired; a retired one stays as it is (never reactivated, no write).
    QCoro::Task<> retire(QUuid id);
    // Retires the project and moves it into _Archive; only the user's own repository (no fork)
    // is archived on GitHub.
    QCoro::Task<> archiveProject(QUuid id) override;
    // Carries out what the delete confirmation promised: the folder goes to the Trash, the
    // plan's repository on GitHub only while it is the project's remote, listed as no fork and
    // (unless it is the user's confirmed own fork) confirmed by GitHub now as the user's own;
    // the plan's Docker leftovers only for the user's own project or fork. Never more.
    QCoro::Task<> deleteProject(DeletePlan plan) override;
    // The project stays and nothing is removed: the status line and the log name what it holds
    // outside its folder, for the user to clear up first.
    QCoro::Task<> cleanUpFirst(QUuid id, std::vector<CloudTrace> traces, bool isOwnFork) override;

    // Moves each decided project's folder into _Archive beside it, one after the other, and
    // archives its GitHub repository only when the archive rule allows it (the user's own, no
    // fork) and nothing waits there. Watch folders are never moved.
    QCoro::Task<ArchiveBalance> archive(std::vector<SteeringItem> rows) override;

    // Reads the GitHub inventory again when `force` or when it is older than an hour; one read
    // at a time.
    QCoro::Task<> refreshGitHubInventory(bool force) override;
    // Without a GitHub name, takes the one gh is signed in with, so that ownership is read
    // against it; a name the user typed is never replaced.
    QCoro::Task<> learnGitHubName();
    // How often a refresh was asked for, passed over or not: what the automation snapshot shows,
    // so a check can tell a fresh inventory left alone from a refresh not yet asked for.
    int inventoryRequests() const { return m_inventoryRequests; }
    // Archives the repositories one after the other, leaving those where something is open.
    QCoro::Task<> archiveRemote(QStringList slugs) override;
    // Archives one repository without asking what is open.
    QCoro::Task<> archiveRemoteRepo(QString slug) override;
    QCoro::Task<> deleteRemote(QString slug) override;
    QCoro::Task<> cloneRemote(QString slug) override;

Q_SIGNALS:
    // The GitHub inventory, its date, or whether it is being loaded.
    void inventoryChanged();
    // Whether an archive run on GitHub is under way.
    void remoteArchiveChanged();

private:
    // The inventory as the read model hands it to its readers.
    std::vector<InventoryRepo> githubInventory() const override;
    std::vector<InventoryRepo> remoteOnlyInventory() const override;
    bool inventoryLoading() const override { return m_state.inventoryLoading; }
    bool inventoryLoaded() const override { return m_state.inventoryDate.has_value(); }
    void watchInventory(QObject* context, std::function<void()> changed) const override;
    void watchRepos(QObject* context, std::function<void()> changed) const override;
    void watchRemoteArchive(QObject* context, std::function<void()> changed) const override;
    // The daily check's step: the GitHub name learnt, then the inventory read when it is old.
    QCoro::Task<> dailyInventoryRefresh();
    // The GitHub owners the configuration names now, as a load reads them.
    QStringList currentOwners() const;
    // Today on the store's clock, in its calendar: the day an archived folder's name is told by.
    QDate storeDay() const;
    std::optional<WibbeltStore::DiscoveredProject> project(const QUuid& id) const;
    const WibbeltData* record(const QUuid& id) const;
    std::optional<QString> recordGithubUrl(const QUuid& id) const;
    using DiscoveredProject = WibbeltStore::DiscoveredProject;
    using RecordChange = std::function<void(ProjectScanner&, const DiscoveredProject&)>;
    // Writes the project's record on a worker, then shows `saved` (when not empty) or
    // "⚠️ NAME: WHAT not saved", and re-reads the project.
    QCoro::Task<> changeRecord(DiscoveredProject project, RecordChange change, QString saved, QString what);
    // Runs a record write on a worker; the error's text when it failed.
    QCoro::Task<std::optional<QString>> writeRecord(std::function<void()> write);
    QCoro::Task<> reload();
    void setInventoryLoading(bool loading);
    void setRemoteArchiveRunning(bool running);

    WibbeltStore& m_store;
    LifecycleState m_state;
    std::stop_source m_stop;
    int m_inventoryRequests = 0;
    DecisionOrders m_decisionOrders;
};

} // namespace tavrin
