#pragma once

// The state of the portfolio search, in memory only: the local search documents and the
// AI search with its per-query memory for the run.

#include "Tavrin/Store/AISearchHit.h"
#include "Tavrin/Store/ProjectSearch.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct SearchState {
    // Per project path; replaced as a whole by each rebuild.
    QHash<QString, ProjectSearch::Doc> searchDocs;
    // The latest rebuild request; only the build started for it may publish.
    qint64 searchDocsGeneration = 0;
    // The trimmed text of the AI search last started.
    std::optional<QString> aiSearchQuery;
    // The hits for aiSearchQuery, in the AI's order.
    std::vector<AISearchHit> aiSearchHits;
    // Earlier non-empty results under their exact trimmed query.
    QHash<QString, std::vector<AISearchHit>> aiSearchCache;
    bool aiSearching = false;
};

} // namespace tavrin
