/*
 * Derives what the treemap view draws from the tag statistics: rectangles through squarify(), the
 * heat of a tile, and its label and hover text. The bounds come from the same stats as the tiles,
 * so heat is relative to the tags in view and not an absolute measure.
 */
#include "Tavrin/Knowledge/CapabilityTreemap.h"

#include "Tavrin/Knowledge/Squarify.h"
#include "common/Text.h"

#include <algorithm>

namespace tavrin::CapabilityTreemap {

std::vector<TreemapTile> tiles(const std::vector<TagStat>& stats, QSizeF size)
{
    std::vector<TreemapItem> items;
    items.reserve(stats.size());
    for (const TagStat& stat : stats)
        items.push_back({stat.tag, static_cast<double>(std::max<qint64>(stat.count, 1))});
    // The weights need no scaling to the area here: they go to squarify() as plain counts, with at
    // least 1 for each tag.
    return squarify(items, QRectF(QPointF(0, 0), size));
}

HeatBounds heatBounds(const std::vector<TagStat>& stats)
{
    if (stats.empty())
        return {};
    const auto [lo, hi] = std::minmax_element(
        stats.begin(), stats.end(), [](const TagStat& a, const TagStat& b) { return a.projectCount < b.projectCount; });
    return {lo->projectCount, hi->projectCount};
}

double heat(qint64 projectCount, HeatBounds bounds)
{
    // Equal bounds would make the division below 0 / 0, so a view in which all tags have the same
    // project count gets the middle heat.
    if (bounds.lo >= bounds.hi)
        return 0.5;
    // With bounds 1 and 5, a count of 2 gives 1 / 4 = 0.25.
    const double h = static_cast<double>(projectCount - bounds.lo) / static_cast<double>(bounds.hi - bounds.lo);
    return std::clamp(h, 0.0, 1.0);
}

const TagStat* stat(const std::vector<TagStat>& stats, const QString& tag)
{
    const auto found = std::find_if(stats.begin(), stats.end(), [&](const TagStat& s) { return s.tag == tag; });
    // The pointer leads into `stats` and holds only as long as that vector is neither changed nor
    // destroyed.
    return found == stats.end() ? nullptr : &*found;
}

QRectF drawnRect(const QRectF& tile)
{
    // A tile 1.5 wide would come to -0.5 after the gap, so it is drawn 1 wide.
    const QSizeF size(std::max(tile.width() - tileGap, 1.0), std::max(tile.height() - tileGap, 1.0));
    QRectF drawn(QPointF(0, 0), size);
    drawn.moveCenter(tile.center());
    return drawn;
}

bool showsLabel(const QRectF& tile)
{
    return tile.width() > 46 && tile.height() > 26;
}

double tagPointSize(const QRectF& tile)
{
    // A tile 34 high gives 10 points; from a height of 51 on it stays at 15.
    return std::min(tile.height() / 3.4, 15.0);
}

QString helpText(const TagStat& stat)
{
    // One pass over the pattern: a tag holding "%2" stays as it is.
    return stat.tag + QStringLiteral(": ")
        + text::counted(stat.count, QStringLiteral("capability"), QStringLiteral("capabilities"))
        + QStringLiteral(" in ")
        + text::counted(stat.projectCount, QStringLiteral("project"), QStringLiteral("projects"));
}

} // namespace tavrin::CapabilityTreemap
