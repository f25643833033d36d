#pragma once

// One tile of a treemap: what it stands for and where it lies, in the treemap's own
// coordinates (origin top left, y growing downwards).

#include <QRectF>
#include <QString>

namespace tavrin {

struct TreemapTile {
    QString id;
    QRectF rect;

    bool operator==(const TreemapTile&) const = default;
};

} // namespace tavrin
