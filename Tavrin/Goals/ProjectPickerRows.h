#pragma once

// The lines of the project picker that the goal and to-do sheets share, apart from its widgets:
// each names a project (or none) and says what choosing it sets. The goal sheet offers the
// projects its search finds (GoalProjectSearch) with their folder as the tooltip; the to-do
// sheet offers "No project" first, then the watched projects that match (ProjectNames).

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/FolderCache.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

struct ProjectPickerRow {
    // Unique among the lines: "project:" and the path, or "none".
    QString key;
    QString name;
    // What choosing the line sets: a project folder, or none for "No project".
    std::optional<QString> path;
    QString tooltip;

    bool operator==(const ProjectPickerRow&) const = default;
};

namespace projectPickerRows {

// The goal sheet's: the projects to add for `query`, never one already chosen.
std::vector<ProjectPickerRow> forGoal(const std::vector<SteeringItem>& items, const QStringList& chosen,
                                      const QString& query, const QDateTime& now);
// The to-do sheet's: "No project", then the cached projects whose name holds `search`.
std::vector<ProjectPickerRow> forTodo(const std::vector<FolderCache>& folders, const QString& search);

} // namespace projectPickerRows

} // namespace tavrin
