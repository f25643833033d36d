#pragma once

// What a batch of deep analyses works on and what it says: which reports count, which cached
// projects the threshold starter takes, and the status lines before and after the work.
// Pure functions of the store's values, so the rules are tested without running a batch.

#include "Tavrin/Records/ProjectScanner.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <vector>

namespace tavrin {

struct FolderCache;
struct ReEntryReport;

namespace DeepBatch {

using DiscoveredProject = ProjectScanner::DiscoveredProject;

// At most this many deep analyses of one batch run at once.
inline constexpr int lanes = 3;

// No gem score, vision, roadmap, architecture, threads or dimensions: never stored.
bool isEmptyReport(const ReEntryReport& report);
// A roadmap, an architecture or threads that are present and not empty: a finished deep analysis.
bool hasDeepFields(const ReEntryReport& report);
// The keys of the six maturity dimensions (funktion, code, tests, doku, design, release) the
// report does not rate; a deep analysis measures all six, and a mission is planned from them.
QStringList unmeasuredDimensions(const ReEntryReport& report);
// The status line of a deep analysis that left out `unmeasured`.
QString unmeasuredText(const QString& projectName, const QStringList& unmeasured);

// The discovered projects whose ids are in `ids`, in discovery order.
std::vector<DiscoveredProject> selected(const std::vector<DiscoveredProject>& discovered, const QSet<QUuid>& ids);
// The discovered projects that the threshold starter takes from the cached rows: not retired,
// without a deep analysis, with a gem score of at least `minGem` (no score counts below 1).
std::vector<DiscoveredProject> aboveThreshold(const std::vector<FolderCache>& rows,
                                              const std::vector<DiscoveredProject>& discovered, qint64 minGem);

// The line before the work: `total` handed in, `stale` of them to analyse.
QString startText(qsizetype total, qsizetype stale, bool force);
// The line at the end: every run ended; `failed` of them without a finished analysis,
// `skipped` left out because another run was analysing the project already.
QString endText(qsizetype total, qsizetype failed, qsizetype skipped);

} // namespace DeepBatch
} // namespace tavrin
