#pragma once

// The AI prompts of resonances and the reading of the grouping answer. Pure.

#include "Tavrin/Lifecycle/ResonanceCluster.h"
#include "Tavrin/Lifecycle/ResonanceVerdict.h"
#include "Tavrin/Store/FolderCache.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::ResonancePrompts {

struct Grouping {
    std::vector<ResonanceCluster> clusters;
    QHash<QUuid, ResonanceVerdict> verdicts;
};

// The gem as a number (0 when absent), the idle days (0 when unknown) and the description
// (vision, else AI note, else "—") of a project.
qint64 gem(const FolderCache& row);
qint64 idleDays(const FolderCache& row);
QString description(const FolderCache& row);

QString grouping(const std::vector<FolderCache>& candidates);
QString verdict(const ResonanceCluster& cluster, const std::vector<FolderCache>& members);
QString mergePlan(const std::vector<FolderCache>& members, const std::optional<ResonanceVerdict>& verdict);

// The groups of the answer's outermost braces whose names match two or more candidates
// (ignoring case); absent when the answer holds no such object or it does not decode.
std::optional<Grouping> parseGrouping(const QString& answer, const std::vector<FolderCache>& candidates);

} // namespace tavrin::ResonancePrompts
