#pragma once

// What the lifecycle shows of the repositories to the project table and its bars: the GitHub
// inventory as last loaded, those only on GitHub, and whether a load or an archive run on GitHub
// is under way. The lifecycle's slice provides it while it is attached; a reader never reaches
// that slice.

#include "Tavrin/ReadModel/GitHubRepo.h"
#include "Tavrin/ReadModel/LifecycleState.h"

#include <QObject>

#include <functional>
#include <vector>

namespace tavrin {

class LifecycleReading {
public:
    virtual const LifecycleState& state() const = 0;
    // The inventory repositories that match no cached project, sorted by name.
    virtual std::vector<GitHubRepo> remoteOnlyRepos() const = 0;
    // Calls `changed` after each change of the inventory, its date or its loading, as long as
    // `context` lives.
    virtual void watchRepos(QObject* context, std::function<void()> changed) const = 0;
    // Calls `changed` when an archive run on GitHub starts or ends, as long as `context` lives.
    virtual void watchRemoteArchive(QObject* context, std::function<void()> changed) const = 0;

protected:
    LifecycleReading() = default;
    ~LifecycleReading() = default;
    LifecycleReading(const LifecycleReading&) = default;
    LifecycleReading& operator=(const LifecycleReading&) = default;
};

} // namespace tavrin
