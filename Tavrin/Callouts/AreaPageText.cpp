/*
 * Works out the area page's lists and texts from the finds, folders and area passed in, keeping no
 * state. The project search runs in steps: addable() removes what the area already holds,
 * searchKey() normalises the query and offers() compares each name with it. Names and query go
 * through the same squash, without which they would not be comparable.
 */
#include "Tavrin/Callouts/AreaPageText.h"

#include "Tavrin/Callouts/CalloutLists.h"
#include "Tavrin/Callouts/CalloutNames.h"
#include "Tavrin/Callouts/ZurufRouter.h"
#include "common/Text.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace tavrin::areaPage {

std::vector<Find> openCallouts(const std::vector<Find>& finds, const ParaBook::Area& area)
{
    // A set, so that testing a find's project does not walk the path list each time.
    const QSet<QString> paths(area.projectPaths.begin(), area.projectPaths.end());
    std::vector<Find> open = calloutLists::forArea(finds, area.id, paths);
    // Erasing in place keeps the order that forArea() returned.
    std::erase_if(open, [](const Find& find) { return !calloutLists::isOpen(find); });
    return open;
}

QString meta(const ParaBook::Area& area, qsizetype open)
{
    return text::counted(area.projectPaths.size(), QStringLiteral("project"), QStringLiteral("projects"))
        + QStringLiteral(" · ") + text::counted(open, QStringLiteral("open callout"), QStringLiteral("open callouts"));
}

std::vector<FolderCache> addable(const std::vector<FolderCache>& folders, const ParaBook::Area& area)
{
    std::vector<FolderCache> kept;
    std::copy_if(folders.begin(), folders.end(), std::back_inserter(kept),
                 [&area](const FolderCache& folder) { return !area.projectPaths.contains(folder.path); });
    return kept;
}

QString searchKey(const QString& query)
{
    return ZurufRouter::squash(query);
}

bool offers(const QString& name, const QString& key)
{
    return ZurufRouter::squash(name).contains(key);
}

std::vector<FolderCache> projectSuggestions(const std::vector<FolderCache>& folders, const ParaBook::Area& area,
                                            const QString& query)
{
    std::vector<FolderCache> offered;
    // Every string contains the empty one, so without this exit an empty query would be offered
    // the first eight projects.
    if (query.isEmpty())
        return offered;
    const QString key = searchKey(query);
    for (const FolderCache& folder : addable(folders, area)) {
        // Tested before adding, so the list stops at eight; the cast avoids comparing signed with
        // unsigned.
        if (qsizetype(offered.size()) == suggestionLimit)
            break;
        if (offers(folder.displayName, key))
            offered.push_back(folder);
    }
    return offered;
}

QString calloutNote(const Find& find, const std::vector<FolderCache>& folders)
{
    // Collected in a list so that the separator appears only between two parts: one part stands
    // alone, none gives an empty string.
    QStringList parts;
    if (find.type)
        parts << CalloutNames::typeLabel(*find.type);
    if (const std::optional<QString> project = CalloutNames::projectName(find.project, folders))
        parts << *project;
    return parts.join(QStringLiteral(" · "));
}

} // namespace tavrin::areaPage
