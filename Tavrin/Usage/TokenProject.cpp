/*
 * Finds the project for a working folder by comparing path text, without looking at the disk.
 */
#include "Tavrin/Usage/TokenProject.h"

namespace tavrin {

TokenProject TokenProject::of(const QString& cwd, const std::vector<Place>& projects)
{
    if (cwd.isEmpty())
        return {QStringLiteral("no folder"), std::nullopt};
    const Place* best = nullptr;
    for (const Place& project : projects) {
        // The added slash keeps /src/app2 from counting as inside /src/app.
        const bool inside = cwd == project.path || cwd.startsWith(project.path + u'/');
        if (inside && (!best || project.path.size() > best->path.size()))
            best = &project;
    }
    if (!best)
        return {cwd.section(u'/', -1, -1, QString::SectionSkipEmpty), std::nullopt};
    if (cwd == best->path)
        return {best->name, best->id};
    // Skips the slash too, leaving "ios/App".
    return {best->name + QStringLiteral(" \u203a ") + cwd.mid(best->path.size() + 1), best->id};
}

} // namespace tavrin
