/*
 * Preselects a list's first row and finds a project's selection key by its path. The decision is
 * kept in firstRowSelection, free of the store, and selectFirst applies it.
 */
#include "Tavrin/MainWindow/ListHelpers.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin::listHelpers {

std::optional<QString> firstRowSelection(const std::optional<QString>& selection, const std::optional<QString>& first)
{
    if (selection || !first)
        return std::nullopt;
    return first;
}

void selectFirst(WibbeltStore& store, const std::optional<QString>& first)
{
    // Writes only when nothing is selected, so repeated calls leave the user's choice alone.
    if (const auto route = firstRowSelection(store.state().mainSelection, first))
        store.setMainSelection(*route);
}

std::optional<QString> projectId(const std::vector<FolderCache>& projects, const QString& path)
{
    const auto found = std::find_if(projects.begin(), projects.end(),
                                    [&path](const FolderCache& project) { return project.path == path; });
    if (found == projects.end())
        return std::nullopt;
    return MainRoute::ofProject(found->id);
}

} // namespace tavrin::listHelpers
