/*
 * Searches the cached folders in order; the result points into that list, so do not keep it across
 * changes.
 */
#include "Tavrin/Projects/ProjectRow.h"

#include <algorithm>

namespace tavrin {

const FolderCache* projectRow(const WibbeltStore& store, const QUuid& id)
{
    const auto& rows = store.state().cachedFolders;
    const auto found = std::ranges::find_if(rows, [&id](const FolderCache& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

} // namespace tavrin
