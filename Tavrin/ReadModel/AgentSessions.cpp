/*
 * Assigns paths to projects and groups agent sessions by project path. overlaps builds on
 * byProject to find the projects where both Claude and Codex have a session.
 */
#include "Tavrin/ReadModel/AgentSessions.h"

#include "Tavrin/ReadModel/NameOrder.h"

#include <algorithm>

namespace tavrin::SessionWatch {

std::optional<Project> project(const QString& path, const std::vector<Project>& projects)
{
    const Project* best = nullptr;
    for (const Project& candidate : projects) {
        // The added slash keeps /w/app from claiming /w/app2.
        const bool contains = path == candidate.path || path.startsWith(candidate.path + u'/');
        // The longest path wins, so /w/app/lib beats /w/app for a file inside it; between equal
        // paths the first stays.
        if (contains && (!best || candidate.path.size() > best->path.size()))
            best = &candidate;
    }
    return best ? std::optional(*best) : std::nullopt;
}

std::vector<ProjectGroup> byProject(const std::vector<Session>& sessions)
{
    std::vector<ProjectGroup> groups;
    for (const Session& session : sessions) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const ProjectGroup& g) { return g.path == session.projectPath; });
        if (group == groups.end()) {
            groups.push_back({session.projectPath, session.projectName, {}});
            // push_back may move the storage and invalidate the iterator, so it is taken anew.
            group = groups.end() - 1;
        }
        // Each tool is listed once, however many sessions it has there.
        if (!group->tools.contains(session.tool))
            group->tools.append(session.tool);
    }
    for (ProjectGroup& group : groups)
        group.tools.sort();
    // A stable sort keeps groups with equal names in the order of their first sessions.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ProjectGroup& a, const ProjectGroup& b) { return nameOrder::before(a.name, b.name); });
    return groups;
}

std::vector<Project> overlaps(const std::vector<Session>& sessions)
{
    std::vector<Project> both;
    for (const ProjectGroup& group : byProject(sessions)) {
        if (group.tools.contains(QStringLiteral("Claude")) && group.tools.contains(QStringLiteral("Codex")))
            both.push_back({group.path, group.name});
    }
    return both;
}

} // namespace tavrin::SessionWatch
