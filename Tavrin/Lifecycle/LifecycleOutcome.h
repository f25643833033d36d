#pragma once

// What an archive, Trash move or deletion of a project did.

#include <QString>

#include <optional>

namespace tavrin {

struct LifecycleOutcome final {
    // The folder was moved (into _Archive or the Trash).
    bool ok = false;
    // The texts of the steps taken, joined with " · ".
    QString message;
    // Absent when no GitHub step was tried; true when the repository was archived or deleted,
    // false when that step failed or gh was missing.
    std::optional<bool> remoteDone;

    bool operator==(const LifecycleOutcome&) const = default;
};

} // namespace tavrin
