#pragma once

// What the capability treemap derives from the tag statistics: the tiles (area by the number
// of capabilities, a count of 0 weighing like 1), the heat of each tile (by its number of
// projects, relative to the smallest and largest in view), which tiles are big enough for a
// label, and the hover text.

#include "Tavrin/Knowledge/TagStat.h"
#include "Tavrin/Knowledge/TreemapTile.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace tavrin::CapabilityTreemap {

// Neighbouring tiles are drawn this far apart.
inline constexpr double tileGap = 2;

struct HeatBounds {
    qint64 lo = 0;
    qint64 hi = 1;

    bool operator==(const HeatBounds&) const = default;
};

// The tiles of the stats in `size` (origin 0, 0), in the order of the stats.
std::vector<TreemapTile> tiles(const std::vector<TagStat>& stats, QSizeF size);
// The smallest and largest project count; 0 and 1 without stats.
HeatBounds heatBounds(const std::vector<TagStat>& stats);
// 0 … 1; 0.5 when every stat has the same project count.
double heat(qint64 projectCount, HeatBounds bounds);
// The first stat with this tag, or nullptr.
const TagStat* stat(const std::vector<TagStat>& stats, const QString& tag);

// The drawn tile inside its rectangle: 2 points smaller, centred, never below 1 × 1.
QRectF drawnRect(const QRectF& tile);
// Only a tile wider than 46 and higher than 26 points carries its tag and count.
bool showsLabel(const QRectF& tile);
// The tag's point size in a labelled tile.
double tagPointSize(const QRectF& tile);
// "swift: 3 capabilities in 1 project".
QString helpText(const TagStat& stat);

} // namespace tavrin::CapabilityTreemap
