#pragma once

// The squarified treemap layout: each item gets a tile whose area is proportional to its
// value, rows of tiles kept as close to square as the greedy rule allows. It does not sort:
// items are expected largest first, and the tiles come back in the order of the items.

#include "Tavrin/Knowledge/TreemapTile.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace tavrin {

struct TreemapItem {
    QString id;
    double value = 0;
};

// Empty for no items, a sum of values that is not above 0 (or not a number), or an empty area.
std::vector<TreemapTile> squarify(const std::vector<TreemapItem>& items, const QRectF& area);

} // namespace tavrin
