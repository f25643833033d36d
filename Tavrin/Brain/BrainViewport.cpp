/*
 * Places layout points in a view and finds the node under a point of that view. fit derives a
 * scale and a shift from the bounds of the points; nodeAt maps each node through such a Fit and
 * measures in view units, the same units as nodeRadius and hitSlack. A hit test therefore needs
 * the Fit the map was drawn with, or the hits drift away from the dots.
 */
#include "Tavrin/Brain/BrainViewport.h"

#include <QLineF>

#include <algorithm>

namespace tavrin::BrainViewport {

double zoomedIn(double zoom)
{
    // From 6 a step would lead to 8.4 and stops at 8.
    return std::min(zoom * zoomStep, maxZoom);
}

double zoomedOut(double zoom)
{
    return std::max(zoom / zoomStep, minZoom);
}

Fit fit(const QHash<QString, QPointF>& layout, const QRectF& view, double zoom, const QPointF& pan)
{
    if (layout.isEmpty())
        return {};
    // By hand: a rectangle of no size is null, and Qt's union passes over null rectangles.
    double left = layout.constBegin().value().x();
    double right = left;
    double top = layout.constBegin().value().y();
    double bottom = top;
    for (const QPointF& point : layout) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    const QRectF bounds(QPointF(left, top), QPointF(right, bottom));
    const QRectF inner = view.adjusted(margin, margin, -margin, -margin);
    // One node, or nodes in a straight line, give bounds without width or height; at least 1
    // avoids dividing by zero.
    const double width = std::max(bounds.width(), 1.0);
    const double height = std::max(bounds.height(), 1.0);
    // The tighter direction decides: bounds of 1600 × 1200 in an inner area of 800 × 300 allow 0.5
    // and 0.25, so the scale is 0.25. The floor keeps it positive when the view is smaller than
    // its margins.
    const double scale = std::max(std::min(inner.width() / width, inner.height() / height), 0.0001) * zoom;
    return {scale, inner.center() + pan - bounds.center() * scale};
}

double nodeRadius(BrainGraph::NodeKind kind, qsizetype degree)
{
    switch (kind) {
    case BrainGraph::NodeKind::Projekt:
        // Three links give 5.5; from eight links on the radius stays at 8.
        return 4 + 0.5 * double(std::min<qsizetype>(degree, 8));
    case BrainGraph::NodeKind::Thema:
        return 9 + 0.35 * double(std::min<qsizetype>(degree, 20));
    case BrainGraph::NodeKind::Technik:
        return 5;
    case BrainGraph::NodeKind::Idee:
        break;
    }
    return 4;
}

std::optional<QString> nodeAt(const BrainGraph& graph, const QHash<QString, QPointF>& layout, const Fit& toView,
                              const QPointF& point)
{
    std::optional<QString> nearest;
    double best = 0;
    for (const BrainGraph::Node& node : graph.nodes) {
        const auto at = layout.constFind(node.id);
        // A node without a place in the layout cannot be hit.
        if (at == layout.constEnd())
            continue;
        const double distance = QLineF(toView.map(at.value()), point).length();
        if (distance > nodeRadius(node.kind, graph.degree(node.id)) + hitSlack)
            continue;
        // Strictly nearer only: at equal distances the node first in the graph keeps the hit.
        if (!nearest || distance < best) {
            best = distance;
            nearest = node.id;
        }
    }
    return nearest;
}

} // namespace tavrin::BrainViewport
