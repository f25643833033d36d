#pragma once

// The stored stamps of one scan stage by project folder path, taken from the cached
// projects before a freshness check starts, so that later cache changes do not affect it.

#include "Tavrin/Records/ScanTier.h"
#include "Tavrin/Store/FolderCache.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

class StampTable final {
public:
    // Paths are exact keys; where two rows share a path the first row's stamp stands, also
    // when it has none and a later one has one.
    StampTable(const std::vector<FolderCache>& cache, ScanTier stage);

    // None for a path without a row, exactly like a row without a stamp.
    std::optional<ScanStamp> lookup(const QString& path) const;
    qsizetype size() const { return m_stamps.size(); }

private:
    QHash<QString, std::optional<ScanStamp>> m_stamps;
};

} // namespace tavrin
