/*
 * Sorts the weights largest first, scales them to areas that fill the rectangle and gathers them
 * into rows. A row grows while its worst aspect ratio does not get worse; then place lays it out
 * and shrinks the free rectangle for the next row. Results are written under the weights' original
 * indices, so sorting does not show outside.
 */
#include "Tavrin/Disk/Squarify.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace tavrin::squarify {
namespace {

// The running figures of the row being filled: the weights come largest first, so the first
// is the row's largest and the newest its smallest.
struct Row {
    std::vector<std::size_t> indices;
    double sum = 0;
    double largest = 0;
    double smallest = 0;
};

// The worst aspect ratio of a row of these areas laid along `side`.
double worst(double sum, double largest, double smallest, double side)
{
    // An empty area has no aspect ratio; infinity ranks it worst and avoids a division by zero.
    if (sum <= 0 || smallest <= 0)
        return std::numeric_limits<double>::infinity();
    // The first term is the largest area's ratio, the second the smallest's: areas 6 and 6 along
    // side 4 give max(0.67, 1.5) = 1.5.
    return std::max(side * side * largest / (sum * sum), sum * sum / (side * side * smallest));
}

// Lays the row along the shorter side of `free` and takes its room off `free`.
void place(const Row& row, const std::vector<double>& weights, double scale, QRectF& free, std::vector<QRectF>& result)
{
    if (free.width() >= free.height()) {
        // The row's thickness is its area divided by the side it fills, so the heights below add
        // up to that side.
        const double thickness = row.sum / free.height();
        double y = free.top();
        for (const std::size_t i : row.indices) {
            const double height = weights[i] * scale / thickness;
            result[i] = QRectF(free.left(), y, thickness, height);
            y += height;
        }
        // Rounding can make the last row a trifle thicker than what is left, hence the floor at 0.
        free = QRectF(free.left() + thickness, free.top(), std::max(0.0, free.width() - thickness), free.height());
    } else {
        const double thickness = row.sum / free.width();
        double x = free.left();
        for (const std::size_t i : row.indices) {
            const double width = weights[i] * scale / thickness;
            result[i] = QRectF(x, free.top(), width, thickness);
            x += width;
        }
        free = QRectF(free.left(), free.top() + thickness, free.width(), std::max(0.0, free.height() - thickness));
    }
}

} // namespace

std::vector<QRectF> layout(const std::vector<double>& weights, const QRectF& rect)
{
    if (weights.empty())
        return {};
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    // Written as negated comparisons so that NaN ends here too.
    if (!(total > 0) || !(rect.width() > 0) || !(rect.height() > 0))
        return std::vector<QRectF>(weights.size());
    std::vector<std::size_t> order(weights.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Row relies on this descending order; equal weights keep their given order.
    std::stable_sort(order.begin(), order.end(),
                     [&weights](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
    const double scale = rect.width() * rect.height() / total;
    QRectF free = rect;
    std::vector<QRectF> result(weights.size());
    Row row;
    for (const std::size_t i : order) {
        const double area = weights[i] * scale;
        const double side = free.height() < free.width() ? free.height() : free.width();
        // With weights 6, 6, 4, 3, 2, 2, 1 in a 6 by 4 rectangle the scale is 1 and the side 4.
        // The second 6 improves the ratio from 2.67 to 1.5 and joins; the 4 would worsen it to 4,
        // so both sixes are placed, each 3 wide and 2 high, and the 4 opens a new row.
        if (!row.indices.empty()
            && worst(row.sum + area, std::max(row.largest, area), std::min(row.smallest, area), side)
                > worst(row.sum, row.largest, row.smallest, side)) {
            place(row, weights, scale, free, result);
            row = Row{};
        }
        row.indices.push_back(i);
        row.sum += area;
        // A new row's extremes start at its first area; a minimum taken with the initial 0 would
        // stay 0.
        row.largest = row.indices.size() == 1 ? area : std::max(row.largest, area);
        row.smallest = row.indices.size() == 1 ? area : std::min(row.smallest, area);
    }
    // The loop places a row only when the next weight breaks it, so the last one is still pending
    // here.
    if (!row.indices.empty())
        place(row, weights, scale, free, result);
    return result;
}

} // namespace tavrin::squarify
