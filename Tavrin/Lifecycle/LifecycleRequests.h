#pragma once

// What other features ask of the lifecycle once the user has made up their mind: on one local
// project (its description, landing URL, freezing, retiring, archive, delete), on rows ready to
// archive, and on repositories that exist only on GitHub. Each finds its project by id (an
// unknown one does nothing) and reports on the status line. A feature that asks finds the
// requests behind the lifecycle's door (LifecycleDoor) and never reaches its slice.

#include "Tavrin/ArchiveRun/ArchiveBalance.h"
#include "Tavrin/Lifecycle/CloudTrace.h"
#include "Tavrin/Lifecycle/DeletePlan.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <vector>

namespace tavrin {

class LifecycleRequests {
public:
    // One local project.
    virtual QCoro::Task<> setOwnerIntent(QUuid id, QString text) = 0;
    virtual QCoro::Task<> setLandingUrl(QUuid id, QString url) = 0;
    virtual QCoro::Task<> toggleFrozen(QUuid id) = 0;
    virtual QCoro::Task<> toggleRetired(QUuid id) = 0;
    virtual QCoro::Task<> archiveProject(QUuid id) = 0;
    // What the delete confirmation promised, never more.
    virtual QCoro::Task<> deleteProject(DeletePlan plan) = 0;
    // Nothing is removed: the status line names what the project holds outside its folder.
    virtual QCoro::Task<> cleanUpFirst(QUuid id, std::vector<CloudTrace> traces, bool isOwnFork) = 0;

    // The decided rows' folders moved into _Archive, one after the other.
    virtual QCoro::Task<ArchiveBalance> archive(std::vector<SteeringItem> rows) = 0;

    // Repositories only on GitHub.
    virtual QCoro::Task<> refreshGitHubInventory(bool force) = 0;
    // Leaves those where something is open.
    virtual QCoro::Task<> archiveRemote(QStringList slugs) = 0;
    virtual QCoro::Task<> archiveRemoteRepo(QString slug) = 0;
    virtual QCoro::Task<> deleteRemote(QString slug) = 0;
    virtual QCoro::Task<> cloneRemote(QString slug) = 0;

protected:
    LifecycleRequests() = default;
    ~LifecycleRequests() = default;
    LifecycleRequests(const LifecycleRequests&) = default;
    LifecycleRequests& operator=(const LifecycleRequests&) = default;
};

} // namespace tavrin
