/*
 * Draws capability statistics as coloured tiles and turns clicks and hovering into tags. No layout
 * is kept: painting, clicks and tooltips each ask tiles() for the rectangles at the widget's
 * present size, so the tile hit is the tile seen. A tile carries only its id; its numbers are
 * looked up again in m_stats, and a tile without a match is neither painted nor reported.
 */
#include "Tavrin/Knowledge/Views/CapabilityHeatmap.h"

#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Shapes.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Knowledge/CapabilityTreemap.h"
#include "Tavrin/Knowledge/HeatColor.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace tavrin {

CapabilityHeatmap::CapabilityHeatmap(std::vector<TagStat> stats, QWidget* parent)
    : QWidget(parent), m_stats(std::move(stats))
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A repaint is enough, because fonts and tiles are worked out anew in each paintEvent.
    ScaleFollower::follow(this, [this] { update(); });
}

void CapabilityHeatmap::setStats(std::vector<TagStat> stats)
{
    // The page hands over fresh stats at each of its refreshes while the map shows; equal ones
    // cost no repaint.
    if (stats == m_stats)
        return;
    m_stats = std::move(stats);
    update();
}

std::vector<TreemapTile> CapabilityHeatmap::tiles() const
{
    return CapabilityTreemap::tiles(m_stats, QSizeF(size()));
}

// Tests the full tile, not the drawnRect that is painted. QRectF::contains counts the edges as
// inside, so a point on a shared border goes to the earlier tile.
std::optional<QString> CapabilityHeatmap::tagAt(const QPointF& point) const
{
    for (const TreemapTile& tile : tiles()) {
        if (tile.rect.contains(point) && CapabilityTreemap::stat(m_stats, tile.id))
            return tile.id;
    }
    return std::nullopt;
}

QColor CapabilityHeatmap::heatColor(double heat)
{
    const HeatRgb rgb = HeatColor::at(heat);
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue));
}

QSize CapabilityHeatmap::sizeHint() const
{
    return QSize(480, 430);
}

bool CapabilityHeatmap::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<QString> tag = tagAt(help->pos());
        const TagStat* stat = tag ? CapabilityTreemap::stat(m_stats, *tag) : nullptr;
        if (stat)
            QToolTip::showText(help->globalPos(), CapabilityTreemap::helpText(*stat), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void CapabilityHeatmap::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<QString> tag = tagAt(event->position()))
            Q_EMIT tagSelected(*tag);
    }
    QWidget::mouseReleaseEvent(event);
}

void CapabilityHeatmap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 12, 12);
    painter.setClipPath(clip);
    // The bounds come from all the stats, so they are taken once, before the tiles.
    const CapabilityTreemap::HeatBounds bounds = CapabilityTreemap::heatBounds(m_stats);
    for (const TreemapTile& tile : tiles()) {
        if (const TagStat* stat = CapabilityTreemap::stat(m_stats, tile.id))
            paintTile(painter, *stat, tile.rect, CapabilityTreemap::heat(stat->projectCount, bounds));
    }
}

void CapabilityHeatmap::paintTile(QPainter& painter, const TagStat& stat, const QRectF& rect, double heat) const
{
    const QRectF drawn = CapabilityTreemap::drawnRect(rect);
    Shapes::rounded(painter, drawn, 5, heatColor(heat), Shapes::Stroke{QColor::fromRgbF(0, 0, 0, 0.22f), 0.5});
    if (!CapabilityTreemap::showsLabel(rect))
        return;
    const QRectF inner = drawn.adjusted(3, 3, -3, -3);
    QFont tagFont = bfont(this, CapabilityTreemap::tagPointSize(rect), QFont::DemiBold);
    QFont countFont = bfont(this, 10);
    // The tag stays on one line, shrinking down to 0.55 of its size before it is cut.
    const double advance = QFontMetricsF(tagFont).horizontalAdvance(stat.tag);
    // With 60 of room, a tag 80 wide is scaled by 0.75 and fits; one 200 wide would need 0.3,
    // stops at 0.55 and is elided below. The metrics must therefore be taken after this step.
    if (advance > inner.width())
        tagFont = Typography::resized(tagFont, std::max(inner.width() / advance, 0.55));
    const QFontMetricsF tagMetrics(tagFont);
    const QFontMetricsF countMetrics(countFont);
    // Both lines and the gap of 1 are centred as one block: heights 16 and 12 make 29, so around a
    // centre at 50 the tag starts at 35.5 and the count at 52.5.
    const double block = tagMetrics.height() + 1 + countMetrics.height();
    double y = inner.center().y() - block / 2;
    painter.setPen(Qt::white);
    painter.setFont(tagFont);
    const QString tag = tagMetrics.elidedText(stat.tag, Qt::ElideRight, inner.width());
    painter.drawText(QRectF(inner.left(), y, inner.width(), tagMetrics.height()), Qt::AlignCenter, tag);
    y += tagMetrics.height() + 1;
    painter.setFont(countFont);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.85f));
    painter.drawText(QRectF(inner.left(), y, inner.width(), countMetrics.height()), Qt::AlignCenter,
                     QString::number(stat.count));
}

} // namespace tavrin
