/*
 * Turns the results of two different project searches into the same kind of picker row, keeping
 * the order in which each search returns them.
 */
#include "Tavrin/Goals/ProjectPickerRows.h"

#include "Tavrin/Goals/GoalProjectSearch.h"
#include "Tavrin/Goals/ProjectNames.h"

namespace tavrin::projectPickerRows {

namespace {

ProjectPickerRow project(const QString& name, const QString& path, QString tooltip)
{
    // The prefix keeps a path's key from ever equalling the key "none".
    return {QStringLiteral("project:") + path, name, path, std::move(tooltip)};
}

} // namespace

std::vector<ProjectPickerRow> forGoal(const std::vector<SteeringItem>& items, const QStringList& chosen,
                                      const QString& query, const QDateTime& now)
{
    std::vector<ProjectPickerRow> rows;
    for (const SteeringItem& item : GoalProjectSearch::candidates(items, chosen, query, now))
        rows.push_back(project(item.name, item.path, item.path));
    return rows;
}

std::vector<ProjectPickerRow> forTodo(const std::vector<FolderCache>& folders, const QString& search)
{
    // This row does not depend on the search, so a project can be unset even when nothing matches.
    std::vector<ProjectPickerRow> rows{{QStringLiteral("none"), QStringLiteral("No project"), std::nullopt, {}}};
    for (const FolderCache& folder : ProjectNames::matching(folders, search))
        rows.push_back(project(folder.displayName, folder.path, {}));
    return rows;
}

} // namespace tavrin::projectPickerRows
