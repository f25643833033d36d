#pragma once

// The disk map as a squarified treemap: one tile per area of the report, largest first, and
// one for the volume's free space, 280 pixels high and as wide as it is given. Clicking an
// area's tile opens its page; the free tile is only a picture. The hidden area is hatched grey
// while the map could not read everything.

#include "Tavrin/Disk/DiskMapReport.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

namespace tavrin {

class DiskTreemap final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiskTreemap)

public:
    struct Tile {
        QString id; // the area's raw text, or "free"
        QString title;
        qint64 bytes = 0;
        std::optional<DiskArea> area;
    };
    static constexpr int height = 280;

    explicit DiskTreemap(QWidget* parent = nullptr);

    // Shows the map's areas and `free` bytes of its volume.
    void show(const DiskMapReport& map, qint64 free);
    const std::vector<Tile>& tiles() const { return m_tiles; }
    // Each tile's rectangle, inset by 1.5 on every side, at the current width.
    std::vector<QRectF> tileRects() const;

    // The tiles' shapes in their fills: rounded where a corner shows, plain where the tile is
    // too small for one to be seen.
    static void paintShapes(QPainter& painter, const std::vector<QRectF>& rects, const std::vector<QColor>& fills);

    QSize sizeHint() const override { return {400, height}; }

Q_SIGNALS:
    // The route of the area page a tile opens.
    void areaChosen(const QString& route);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<std::size_t> tileAt(const QPointF& point) const;

    std::vector<Tile> m_tiles;
    bool m_fullAccess = true;
};

} // namespace tavrin
