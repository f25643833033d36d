#include "Tavrin/Callouts/AreaPageText.h"

#include "Tavrin/Callouts/CalloutLists.h"
#include "Tavrin/Callouts/CalloutNames.h"
#include "Tavrin/Callouts/ZurufRouter.h"
#include "common/Text.h"

#include <QSet>

namespace tavrin::areaPage {

namespace {

constexpr qsizetype suggestionLimit = 8;

} // namespace

std::vector<Find> openCallouts(const std::vector<Find>& finds, const ParaBook::Area& area)
{
    const QSet<QString> paths(area.projectPaths.begin(), area.projectPaths.end());
    std::vector<Find> open = calloutLists::forArea(finds, area.id, paths);
    std::erase_if(open, [](const Find& find) { return !calloutLists::isOpen(find); });
    return open;
}

QString meta(const ParaBook::Area& area, qsizetype open)
{
    return text::counted(area.projectPaths.size(), QStringLiteral("project"), QStringLiteral("projects"))
        + QStringLiteral(" · ") + text::counted(open, QStringLiteral("open callout"), QStringLiteral("open callouts"));
}

std::vector<FolderCache> projectSuggestions(const std::vector<FolderCache>& folders, const ParaBook::Area& area,
                                            const QString& query)
{
    std::vector<FolderCache> offered;
    if (query.isEmpty())
        return offered;
    const QString key = ZurufRouter::squash(query);
    for (const FolderCache& folder : folders) {
        if (qsizetype(offered.size()) == suggestionLimit)
            break;
        if (ZurufRouter::squash(folder.displayName).contains(key) && !area.projectPaths.contains(folder.path))
            offered.push_back(folder);
    }
    return offered;
}

QString calloutNote(const Find& find, const std::vector<FolderCache>& folders)
{
    QStringList parts;
    if (find.type)
        parts << CalloutNames::typeLabel(*find.type);
    if (const std::optional<QString> project = CalloutNames::projectName(find.project, folders))
        parts << *project;
    return parts.join(QStringLiteral(" · "));
}

} // namespace tavrin::areaPage
