/*
 * Walks the sizes once, keeping the next free x, the current line's top and its tallest child so
 * far; the fitting size is derived from that same walk.
 */
#include "Tavrin/DesignKit/FlowArrangement.h"

#include <algorithm>

namespace tavrin::FlowArrangement {

std::vector<Row> arrange(std::optional<double> width, const std::vector<QSizeF>& sizes, double spacing)
{
    std::vector<Row> rows;
    rows.reserve(sizes.size());
    double x = 0;
    double lineTop = 0;
    double lineHeight = 0;
    for (int index = 0; index < int(sizes.size()); ++index) {
        const QSizeF size = sizes[std::size_t(index)];
        // With width 100 and spacing 10, children 60 and 50 wide and 20 high: the second would end
        // at 70 + 50 = 120, so it moves to x 0, y 30.
        if (width && *width < x + size.width() && x > 0) {
            lineTop += lineHeight + spacing;
            lineHeight = 0;
            x = 0;
        }
        rows.push_back(Row{index, x, lineTop, lineTop + size.height()});
        lineHeight = std::max(lineHeight, size.height());
        x += size.width() + spacing;
    }
    return rows;
}

QSizeF sizeThatFits(std::optional<double> width, const std::vector<QSizeF>& sizes, double spacing)
{
    double bottom = 0;
    for (const Row& row : arrange(width, sizes, spacing))
        bottom = std::max(bottom, row.maxY);
    return QSizeF(width.value_or(0), bottom);
}

} // namespace tavrin::FlowArrangement
