/*
 * Finds a folder's steering row in two steps: SessionWatch picks a project among the cached
 * folders, then that project's path is looked up among the store's steering items.
 */
#include "Tavrin/Usage/SessionProjectRow.h"

#include "Tavrin/ReadModel/AgentSessions.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>
#include <vector>

namespace tavrin {

std::optional<SteeringItem> sessionProjectRow(const WibbeltStore& store, const QString& folder)
{
    std::vector<SessionWatch::Project> projects;
    for (const FolderCache& row : store.state().cachedFolders)
        projects.push_back({row.path, row.displayName});
    const std::optional<SessionWatch::Project> project = SessionWatch::project(folder, projects);
    if (!project)
        return std::nullopt;
    const std::vector<SteeringItem>& rows = steeringItems(store);
    // Paths must match exactly; the row found is copied out, so the caller holds no reference into
    // the list.
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&project](const SteeringItem& item) { return item.path == project->path; });
    return row == rows.end() ? std::nullopt : std::optional(*row);
}

} // namespace tavrin
