/*
 * Copies one optional stamp per path out of the rows; lookup then answers from that hash alone.
 */
#include "Tavrin/Store/StampTable.h"

namespace tavrin {

StampTable::StampTable(const std::vector<FolderCache>& cache, ScanTier stage)
{
    // QHash::insert overwrites, so the contains check is what keeps the first row.
    for (const FolderCache& row : cache)
        if (!m_stamps.contains(row.path))
            m_stamps.insert(row.path, row.scanStamp(stage));
}

std::optional<ScanStamp> StampTable::lookup(const QString& path) const
{
    return m_stamps.value(path, std::nullopt);
}

} // namespace tavrin
