/*
 * Lays the areas of a disk map and the free space out as tiles and answers the mouse on them. show
 * stores the tiles; painting, clicks, tooltips and the cursor each ask tileRects for the layout
 * again, so they agree at every width and no cached rectangles can go stale. Tiles and rectangles
 * are matched by index. A tile without an area is the free space, which neither reacts to clicks
 * nor gets the pointing hand.
 */
#include "Tavrin/Disk/Views/DiskTreemap.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/Squarify.h"
#include "Tavrin/Disk/Views/DiskLook.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace tavrin {
namespace {

// Parallel lines rising to the right, 10 apart, over the whole rectangle.
void hatch(QPainter& painter, const QRectF& rect)
{
    QPen pen(Color::withOpacity(Qt::white, 0.12));
    pen.setWidthF(4);
    painter.setPen(pen);
    const double h = rect.height();
    // Each line goes right by as much as it rises. Starting at minus the height covers the upper
    // left corner: at height 40 the lines start at -40, -30, -20 and so on. Their ends reach past
    // the rectangle, so the caller has to set a clip.
    for (double x = -h; x < rect.width(); x += 10)
        painter.drawLine(QPointF(rect.left() + x, rect.bottom()), QPointF(rect.left() + x + h, rect.top()));
}

} // namespace

DiskTreemap::DiskTreemap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("diskTreemap"));
    // Inside this class the name means the constant, which hides QWidget::height().
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, Qt sends mouse moves only while a button is held, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
}

void DiskTreemap::show(const DiskMapReport& map, qint64 free)
{
    m_tiles.clear();
    for (const DiskArea area : map.areas())
        m_tiles.push_back({diskArea::toString(area), diskArea::title(area, map.fullAccess), map.bytes(area), area});
    m_tiles.push_back({QStringLiteral("free"), QStringLiteral("free"), free, std::nullopt});
    m_fullAccess = map.fullAccess;
    update();
}

std::vector<QRectF> DiskTreemap::tileRects() const
{
    std::vector<double> weights;
    for (const Tile& tile : m_tiles)
        weights.push_back(double(std::max<qint64>(tile.bytes, 1)));
    std::vector<QRectF> rects = squarify::layout(weights, QRectF(0, 0, width(), height));
    for (QRectF& rect : rects) {
        rect.adjust(1.5, 1.5, -1.5, -1.5);
        // The inset takes 3 off each dimension, so a tile 2 wide would come out at -1; it is held
        // at 0 instead. Such a rectangle contains no point and cannot be hit by tileAt.
        rect.setWidth(std::max(0.0, rect.width()));
        rect.setHeight(std::max(0.0, rect.height()));
    }
    return rects;
}

void DiskTreemap::paintShapes(QPainter& painter, const std::vector<QRectF>& rects, const std::vector<QColor>& fills)
{
    for (std::size_t i = 0; i < rects.size() && i < fills.size(); ++i) {
        const QRectF& rect = rects[i];
        if (rect.width() < 12 || rect.height() < 12) {
            painter.fillRect(rect, fills[i]);
            continue;
        }
        QPainterPath shape;
        shape.addRoundedRect(rect, 5, 5);
        painter.fillPath(shape, fills[i]);
    }
}

void DiskTreemap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<QRectF> rects = tileRects();
    const QFont titleFont = bfont(this, 12, QFont::DemiBold);
    const QFont bytesFont = bfont(this, 11);
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        const Tile& tile = m_tiles[i];
        const QRectF& rect = rects[i];
        const bool hatched = tile.area == DiskArea::unsichtbar && !m_fullAccess;
        if (hatched) {
            QPainterPath shape;
            shape.addRoundedRect(rect, 5, 5);
            painter.fillPath(shape, Color::withOpacity(Color::systemGray(), 0.35));
            // The clip keeps the hatching inside the rounded tile. Saving and restoring removes it
            // again; otherwise the tiles painted after this one would be cut off by it.
            painter.save();
            painter.setClipPath(shape);
            hatch(painter, rect);
            painter.restore();
        } else {
            paintShapes(painter, {rect},
                        {tile.area ? diskLook::areaColor(*tile.area) : Color::primary(palette(), 0.08)});
        }
        // Text needs more than 46 by 30. A smaller tile keeps its colour alone, and the tooltip
        // still names it.
        if (rect.width() <= 46 || rect.height() <= 30)
            continue;
        const QColor ink = tile.area ? QColor(Qt::white) : Color::secondary(palette());
        const QRectF text = rect.adjusted(6, 6, -6, -6);
        painter.setPen(ink);
        painter.setFont(titleFont);
        const QFontMetricsF titleMetrics(titleFont);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop,
                         titleMetrics.elidedText(tile.title, Qt::ElideRight, text.width()));
        painter.setFont(bytesFont);
        painter.setPen(Color::withOpacity(ink, 0.85));
        // The size goes one pixel below the title's line. Only the title is elided to the width.
        painter.drawText(text.adjusted(0, titleMetrics.height() + 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         diskText::bytes(tile.bytes));
    }
}

std::optional<std::size_t> DiskTreemap::tileAt(const QPointF& point) const
{
    // The inset leaves gaps between the tiles, so a point inside the widget can still belong to
    // none.
    const std::vector<QRectF> rects = tileRects();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(point))
            return i;
    return std::nullopt;
}

void DiskTreemap::mouseReleaseEvent(QMouseEvent* event)
{
    const auto index = tileAt(event->position());
    // The index is tested before it is used, since the button may be let go over a gap or outside
    // the widget. The tile under the release counts, not the one under the press.
    if (event->button() == Qt::LeftButton && index && m_tiles[*index].area)
        Q_EMIT areaChosen(QStringLiteral("disk:") + m_tiles[*index].id);
}

bool DiskTreemap::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto index = tileAt(help->pos()))
            QToolTip::showText(help->globalPos(),
                               m_tiles[*index].title + QStringLiteral(": ") + diskText::bytes(m_tiles[*index].bytes),
                               this);
        else
            QToolTip::hideText();
        // The tooltip event ends here, also over a gap, where any tooltip still showing is hidden.
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto index = tileAt(static_cast<QMouseEvent*>(event)->position());
        setCursor(index && m_tiles[*index].area ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // Mouse moves are passed on after the cursor is set, and so is every event not handled above;
    // without this, painting and clicks would not reach their handlers.
    return QWidget::event(event);
}

} // namespace tavrin
