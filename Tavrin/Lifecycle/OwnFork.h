#pragma once

// A GitHub repository that is a fork in the user's own account or organisation, and what
// would be lost with it.

#include <QString>

#include <optional>

namespace tavrin {

struct OwnFork final {
    QString slug;
    // "owner/name" of the repository it was forked from.
    QString upstream;
    // Commits on the fork's default branch that the upstream's default branch lacks.
    std::optional<qint64> ahead;
    // Open pull requests in the upstream from the fork's owner.
    std::optional<qint64> openPRs;

    bool operator==(const OwnFork&) const = default;
};

} // namespace tavrin
