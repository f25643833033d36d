#pragma once

// What the lifecycle slice shows: the last GitHub inventory and the flags of running work.

#include "Tavrin/ReadModel/GitHubRepo.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace tavrin {

struct LifecycleState final {
    std::vector<GitHubRepo> githubInventory;
    // When a load last returned at least one repository.
    std::optional<QDateTime> inventoryDate;
    bool inventoryLoading = false;
    bool remoteArchiveRunning = false;
};

} // namespace tavrin
