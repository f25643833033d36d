#include "Tavrin/Knowledge/Squarify.h"

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

struct RowSums {
    double sum = 0;
    double largest = 0;
    double smallest = 0;
};

// The worst aspect ratio of a row of areas laid along a side of length `side`.
double worst(const RowSums& row, double side)
{
    const double side2 = side * side;
    const double sum2 = row.sum * row.sum;
    return std::max(side2 * row.largest / sum2, sum2 / (side2 * row.smallest));
}

RowSums sums(const std::vector<double>& areas, size_t begin, size_t end)
{
    RowSums row{0, areas[begin], areas[begin]};
    for (size_t i = begin; i < end; ++i) {
        row.sum += areas[i];
        row.largest = std::max(row.largest, areas[i]);
        row.smallest = std::min(row.smallest, areas[i]);
    }
    return row;
}

// One past the last item of the row that starts at `begin`.
size_t rowEnd(const std::vector<double>& areas, size_t begin, double side)
{
    size_t end = begin + 1; // an empty row always takes the next item
    while (end < areas.size()) {
        const double with = worst(sums(areas, begin, end + 1), side);
        const double without = worst(sums(areas, begin, end), side);
        if (std::isnan(with) || std::isnan(without) || with > without)
            break;
        ++end;
    }
    return end;
}

} // namespace

std::vector<TreemapTile> squarify(const std::vector<TreemapItem>& items, const QRectF& area)
{
    std::vector<TreemapTile> tiles;
    if (items.empty())
        return tiles;
    double total = 0;
    for (const TreemapItem& item : items)
        total += item.value;
    if (!(total > 0) || !(area.width() > 0) || !(area.height() > 0))
        return tiles;

    std::vector<double> areas;
    areas.reserve(items.size());
    for (const TreemapItem& item : items)
        areas.push_back(area.width() * area.height() / total * item.value);

    tiles.reserve(items.size());
    QRectF free = area;
    size_t begin = 0;
    while (begin < items.size()) {
        const double side = free.height() < free.width() ? free.height() : free.width();
        const size_t end = rowEnd(areas, begin, side);
        const double thickness = sums(areas, begin, end).sum / side;
        double offset = 0;
        if (free.height() <= free.width()) {
            // Wide or square: the row is a column along the left edge.
            for (size_t i = begin; i < end; ++i) {
                const double height = areas[i] / thickness;
                tiles.push_back({items[i].id, QRectF(free.x(), free.y() + offset, thickness, height)});
                offset += height;
            }
            free = QRectF(free.x() + thickness, free.y(), std::max(free.width() - thickness, 0.0), free.height());
        } else {
            // Tall: the row is a strip along the top edge.
            for (size_t i = begin; i < end; ++i) {
                const double width = areas[i] / thickness;
                tiles.push_back({items[i].id, QRectF(free.x() + offset, free.y(), width, thickness)});
                offset += width;
            }
            free = QRectF(free.x(), free.y() + thickness, free.width(), std::max(free.height() - thickness, 0.0));
        }
        begin = end;
    }
    return tiles;
}

} // namespace tavrin
