/*
 * Builds and merges notes of changed rows; `all` overrules the two name sets, which every() and
 * add() leave empty once it is set.
 */
#include "Tavrin/Store/ProjectRows.h"

#include <QStringList>

#include <algorithm>

namespace tavrin {

ProjectRows ProjectRows::every()
{
    return {true, {}, {}};
}

ProjectRows ProjectRows::of(const QUuid& id, const QString& path)
{
    return {false, {id}, {path}};
}

bool ProjectRows::touchesAnyPath(const QStringList& candidates) const
{
    return all || std::ranges::any_of(candidates, [this](const QString& path) { return paths.contains(path); });
}

void ProjectRows::add(const ProjectRows& later)
{
    all = all || later.all;
    if (all) {
        // Every row is touched: the names say nothing more.
        ids.clear();
        paths.clear();
        return;
    }
    // Ids and paths are merged separately, so afterwards nothing tells which path belonged to
    // which id.
    ids.unite(later.ids);
    paths.unite(later.paths);
}

} // namespace tavrin
