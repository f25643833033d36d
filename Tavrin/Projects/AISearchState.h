#pragma once

// The state of the AI search, in memory only: the query last asked, its hits, and the hits of
// earlier queries for the rest of the run.

#include "Tavrin/Projects/AISearchHit.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct AISearchState {
    // The trimmed text of the AI search last started.
    std::optional<QString> aiSearchQuery;
    // The hits for aiSearchQuery, in the AI's order.
    std::vector<AISearchHit> aiSearchHits;
    // Earlier non-empty results under their exact trimmed query.
    QHash<QString, std::vector<AISearchHit>> aiSearchCache;
    bool aiSearching = false;
};

} // namespace tavrin
