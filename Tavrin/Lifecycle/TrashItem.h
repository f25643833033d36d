#pragma once

// A project as the Trash run sees it: the fields of its steering row that the run reads.

#include "Tavrin/ReadModel/RepoOwnership.h"
#include "Tavrin/Records/PortfolioDecision.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct TrashItem final {
    QUuid id;
    QString name;
    QString path;
    std::optional<PortfolioDecision::Verdict> verdict;
    bool frozen = false;
    bool isFork = false;
    RepoOrigin origin = RepoOrigin::Local;
    std::optional<QString> githubUrl;

    bool operator==(const TrashItem&) const = default;

    // The rows that may be offered for the Trash, in order: not frozen, no fork, not someone
    // else's, decided "stop".
    static std::vector<TrashItem> readyToTrash(const std::vector<TrashItem>& items);
};

} // namespace tavrin
