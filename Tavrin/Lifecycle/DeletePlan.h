#pragma once

// What one project's delete does, as its confirmation told the user: the folder goes to the
// Trash; the GitHub repository goes only when named here; the Docker leftovers of the traces
// go only when the confirmation said so, their volumes only when ticked. The store carries out
// this plan and nothing more: its own checks may leave something out, never add to it.

#include "Tavrin/Lifecycle/CloudTrace.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct DeletePlan final {
    QUuid id;
    // "owner/name" of the repository deleted on GitHub: the project's own, or the user's own
    // fork whose box stayed ticked. Absent: the repository stays.
    std::optional<QString> remoteSlug;
    // GitHub told the confirmation that the project's repository is the user's own fork.
    bool ownFork = false;
    // What the confirmation found outside the folder; only these are acted on.
    std::vector<CloudTrace> traces;
    // "The Docker containers are removed too."
    bool removeDocker = false;
    // "Also delete Docker volumes" was ticked.
    bool removeVolumes = false;
};

} // namespace tavrin
