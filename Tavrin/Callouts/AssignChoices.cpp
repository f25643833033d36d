/*
 * Builds the choices for assigning something to an area or a project: of() filters both by the
 * query, sorts the projects by last commit and cuts them to a limit, and lines() flattens the
 * result into headings and entries for a list.
 */
#include "Tavrin/Callouts/AssignChoices.h"

#include "Tavrin/Callouts/ZurufRouter.h"

#include <algorithm>
#include <limits>

namespace tavrin {

namespace {

qint64 daysSinceCommit(const FolderCache& folder)
{
    // Folders without scan data or a commit age get the largest number and so sort behind all
    // dated ones.
    if (!folder.data || !folder.data->git.staleDays)
        return std::numeric_limits<qint64>::max();
    return *folder.data->git.staleDays;
}

} // namespace

AssignChoices AssignChoices::of(const QString& query, const std::vector<FolderCache>& folders, const ParaBook& book)
{
    const QString key = ZurufRouter::squash(query);
    // An empty key is contained in every name, so without a query all areas and the most recently
    // committed projects are offered.
    const auto matches = [&key](const QString& name) { return ZurufRouter::squash(name).contains(key); };
    AssignChoices choices;
    choices.projectHeading = key.isEmpty() ? QStringLiteral("Recently Active") : QStringLiteral("Projects");
    for (const ParaBook::Area& area : book.areas) {
        if (matches(area.name))
            choices.areas.push_back(area);
    }
    for (const FolderCache& folder : folders) {
        if (matches(folder.displayName))
            choices.projects.push_back(folder);
    }
    // Stable, so equal ages keep the folders' order: 5, unknown, 0, 5 days becomes 0, 5, 5,
    // unknown.
    std::stable_sort(choices.projects.begin(), choices.projects.end(), [](const FolderCache& a, const FolderCache& b) {
        return daysSinceCommit(a) < daysSinceCommit(b);
    });
    // Cutting must follow the sort, or recent projects late in the input would be lost.
    if (choices.projects.size() > projectCount)
        choices.projects.resize(projectCount);
    return choices;
}

std::vector<AssignChoices::Line> AssignChoices::lines() const
{
    std::vector<Line> lines;
    // The area heading appears only with areas under it, while the project heading below is added
    // even when no project matches.
    if (!areas.empty())
        lines.push_back({QStringLiteral("areas"), QStringLiteral("Areas"), true, std::nullopt, std::nullopt});
    // The prefixes keep area and project ids apart within one list; an entry carries either an
    // area id or a path, a heading neither.
    for (const ParaBook::Area& area : areas)
        lines.push_back({QStringLiteral("area:") + area.id.toString(QUuid::WithoutBraces), area.name, false, area.id,
                         std::nullopt});
    lines.push_back({QStringLiteral("projects"), projectHeading, true, std::nullopt, std::nullopt});
    for (const FolderCache& project : projects)
        lines.push_back(
            {QStringLiteral("project:") + project.path, project.displayName, false, std::nullopt, project.path});
    return lines;
}

} // namespace tavrin
