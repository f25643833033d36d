#pragma once

// The compact facts per project that the phone shows without access to the Mac's files: what
// the project is about, its steering verdict, open goal, next step, open threads, idle days,
// score and, for chosen projects, a README excerpt. Pure; the callouts feature reads the README
// excerpts.

#include "Tavrin/Store/FolderCache.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::ProjectFacts {

struct OpenGoal {
    QString text;
    QDateTime due;
};

using GoalLookup = std::function<std::optional<OpenGoal>(const QString& projectPath)>;
using ExcerptLookup = std::function<std::optional<QString>(const QString& projectPath)>;

// The facts of one project; empty when it has none.
QJsonObject facts(const FolderCache& project, const std::optional<OpenGoal>& goal,
                  const std::optional<QString>& readme);
// project path → facts, for the enabled projects that have any; "readme" only for the paths in
// `readmeFor`.
QMap<QString, QJsonObject> projectInfo(const std::vector<FolderCache>& projects, const GoalLookup& goalOf,
                                       const QSet<QString>& readmeFor, const ExcerptLookup& excerptOf);

} // namespace tavrin::ProjectFacts
