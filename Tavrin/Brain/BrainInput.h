#pragma once

// What the brain graph is built from, gathered from the store's rows: one project input per
// cached row (its steering verdict and merge target, its capability tags, its themes), the
// ideas from the open finds and the resonance clusters. Pure.

#include "Tavrin/Brain/BrainGraph.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QMap>
#include <QStringList>

#include <vector>

namespace tavrin {

struct BrainInput {
    std::vector<BrainGraph::ProjectInput> projects;
    std::vector<BrainGraph::IdeaInput> ideas;
    std::vector<BrainGraph::Cluster> clusters;

    // `themes`: project path → the themes that list it; `finds`: the open finds, each an idea.
    static BrainInput gather(const std::vector<FolderCache>& rows, const std::vector<SteeringItem>& steering,
                             const QMap<QString, QStringList>& themes, const std::vector<Find>& finds,
                             std::vector<BrainGraph::Cluster> clusters, const QDateTime& now);
};

} // namespace tavrin
