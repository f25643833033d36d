#pragma once

// The state of the portfolio search, in memory only: the local search documents.

#include "Tavrin/Store/ProjectSearch.h"

#include <QHash>
#include <QString>

namespace tavrin {

struct SearchState {
    // Per project path; replaced as a whole by each rebuild.
    QHash<QString, ProjectSearch::Doc> searchDocs;
    // The latest rebuild request; only the build started for it may publish.
    qint64 searchDocsGeneration = 0;
};

} // namespace tavrin
