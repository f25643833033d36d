/*
 * Finds the innermost project holding a folder in one pass over the candidates.
 */
#include "Tavrin/ReadModel/SessionProject.h"

namespace tavrin::SessionWatch {

std::optional<Project> project(const QString& path, const std::vector<Project>& projects)
{
    const Project* best = nullptr;
    for (const Project& candidate : projects) {
        // The added slash keeps "/work/app" from claiming "/work/app2".
        const bool contains = path == candidate.path || path.startsWith(candidate.path + u'/');
        if (contains && (!best || candidate.path.size() > best->path.size()))
            best = &candidate;
    }
    return best ? std::optional(*best) : std::nullopt;
}

} // namespace tavrin::SessionWatch
