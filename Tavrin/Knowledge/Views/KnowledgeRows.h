#pragma once

// What the portfolio knowledge page lists and says: search hits with their match, the
// capabilities of one tag, and the headers above them. Pure.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Knowledge/CapabilityIndex.h"
#include "Tavrin/Knowledge/CapabilitySearch.h"

#include <QString>

#include <vector>

namespace tavrin::knowledgeRows {

// The two actions of every capability row, drawn as symbols at its end.
inline const QString showFolder = QStringLiteral("Show in Finder");
inline const QString openEditor = QStringLiteral("Open in Editor");

// The score as a whole percentage, cut and kept within 0…100.
int relevance(float score);
std::vector<ListRow> hitRows(const std::vector<CapabilityHit>& hits);
std::vector<ListRow> tagRows(const std::vector<ProjectCapability>& capabilities);
// "3 matches", or "No matches for “QUERY”." with the query as typed.
QString resultsHeader(const QString& query, qsizetype count);
// "Top 30 of 41 tags · 120 capabilities · 12 projects"
QString mapHeader(qsizetype rows, const TagUniverse& universe);
// "12 capabilities · 5 projects" for a tag's detail.
QString tagHeader(const std::vector<ProjectCapability>& capabilities);

} // namespace tavrin::knowledgeRows
