/*
 * Computes the map's geometry from measured heights, without drawing. The bands are placed first,
 * and their frames then serve both the total height and the arrows, which find their two ends by
 * label.
 */
#include "Tavrin/Projects/ArchDiagramLayout.h"

#include <algorithm>

namespace tavrin::ArchDiagramLayout {

namespace {

const Band* bandOf(const std::vector<Band>& bands, const QString& label)
{
    const auto found = std::find_if(bands.begin(), bands.end(), [&](const Band& b) { return b.label == label; });
    return found == bands.end() ? nullptr : &*found;
}

} // namespace

std::vector<Band> bands(const std::vector<BandContent>& contents, double width)
{
    std::vector<Band> placed;
    placed.reserve(contents.size());
    double y = 0;
    // Clamped so that a very narrow map gives empty widths: at 15 points, 15 - 20 would be -5.
    const double inner = std::max(width - 2 * bandPadding, 0.0);
    for (const BandContent& content : contents) {
        Band band;
        band.label = content.label;
        band.labelRect = QRectF(bandPadding, y + bandPadding, inner, content.labelHeight);
        double contentHeight = content.labelHeight;
        if (content.chipsHeight > 0) {
            band.chipsRect = QRectF(bandPadding, band.labelRect.bottom() + labelToChips, inner, content.chipsHeight);
            contentHeight += labelToChips + content.chipsHeight;
        }
        band.frame = QRectF(0, y, width, contentHeight + 2 * bandPadding);
        // With a label 20 high and chips 30 high, the first frame is 20 + 6 + 30 + 20 = 76 high
        // and the next band starts at 94.
        y = band.frame.bottom() + bandSpacing;
        placed.push_back(band);
    }
    return placed;
}

double height(const std::vector<Band>& bands)
{
    return bands.empty() ? 0 : bands.back().frame.bottom();
}

std::vector<Arrow> arrows(const std::vector<Band>& bands, const std::vector<ArchEdge>& edges)
{
    std::vector<Arrow> drawn;
    for (const ArchEdge& edge : edges) {
        const Band* from = bandOf(bands, edge.from);
        const Band* to = bandOf(bands, edge.to);
        if (!from || !to)
            continue;
        const QPointF start(from->frame.center().x(), from->frame.bottom() + 2);
        const QPointF end(to->frame.center().x(), to->frame.top() - 2);
        // Both ends stand 2 points off their frames, so neighbouring bands 18 apart leave 14 to
        // draw in; an edge pointing upwards or to its own band is skipped.
        if (!(start.y() < end.y()))
            continue;
        const double middle = (start.y() + end.y()) / 2;
        // The control points sit at half height straight below the start and above the end, so the
        // curve leaves and arrives vertically.
        drawn.push_back({start, QPointF(start.x(), middle), QPointF(end.x(), middle), end,
                         QPointF(end.x() - 5, end.y() - 5), QPointF(end.x() + 5, end.y() - 5)});
    }
    return drawn;
}

QString accessibleName(size_t layers, size_t edges)
{
    return QStringLiteral("Architecture map: %1 layers, %2 connections").arg(layers).arg(edges);
}

} // namespace tavrin::ArchDiagramLayout
