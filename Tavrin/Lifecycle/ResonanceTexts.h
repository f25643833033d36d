#pragma once

// What the resonance page and its cards say, derived from the store's values. Pure.

#include "Tavrin/Lifecycle/ResonanceCluster.h"
#include "Tavrin/Store/FolderCache.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::ResonanceTexts {

// "Duplicate", "Merge Candidate", "Synergy" or "Independent" for a verdict's typ (any case).
QString typLabel(const QString& typ);
// "Duplicate", "Merge Candidate", "Overlap".
QString kindTitle(ResonanceCluster::Kind kind);
// The symbol name of the kind.
QString kindSymbol(ResonanceCluster::Kind kind);
// "87% similar" (truncated); absent at 0.
std::optional<QString> similarity(float maxSimilarity);
// Projects with a known gem score whose record is not retired.
qint64 scoredCount(const std::vector<FolderCache>& rows);
// "1 cluster", "3 clusters".
QString clusterCount(qsizetype count);
// The second line of a member: the report's vision, else the AI note.
std::optional<QString> memberLine(const FolderCache& row);
// "Discovered", "Rated" or "Deep".
QString tierLabel(Tier tier);
// "Gap: Tests 20/100" for the report's weakest dimension; absent without one.
std::optional<QString> gapLine(const FolderCache& row);
// The record's days since the last commit; 0 without a record or a known age.
qint64 staleDays(const FolderCache& row);
// "As of Dec 17, 2026 at 5:37 AM" in the local time zone.
QString asOf(const QDateTime& date);
// "Analyzing 12 projects…".
QString analyzing(qint64 scored);
// "Your 12 rated projects don’t overlap in any notable way.".
QString noResonances(qint64 scored);
// "Retire 2 project(s)?" and its message naming the merge target ("–" without one).
QString bulkRetireTitle(qint64 count);
QString bulkRetireMessage(const std::optional<QString>& target);
// The members that are not the merge target and not retired.
qint64 bulkRetireCount(const std::vector<FolderCache>& members, const std::optional<QUuid>& target);

} // namespace tavrin::ResonanceTexts
