#pragma once

// How the brain map fits the laid-out points into a view, how large it draws a node, and which
// node a point of the view lies on. Pure.

#include "Tavrin/Brain/BrainGraph.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace tavrin::BrainViewport {

inline constexpr double margin = 40;
// A click this far outside a node still hits it.
inline constexpr double hitSlack = 6;

// From layout units to the view: a uniform scale, then a shift.
struct Fit {
    double scale = 1;
    QPointF offset;
    QPointF map(const QPointF& point) const { return point * scale + offset; }
};

// The user's zoom stays within these; each button press multiplies or divides by the step.
inline constexpr double minZoom = 0.3;
inline constexpr double maxZoom = 8;
inline constexpr double zoomStep = 1.4;
// Beyond this zoom every node that is not faint carries its label.
inline constexpr double labelAllZoom = 1.8;

double zoomedIn(double zoom);
double zoomedOut(double zoom);

// Scales the points' bounds, kept in proportion, into `view` less the margin, centred; then
// the user's zoom about the centre and the pan (view points).
Fit fit(const QHash<QString, QPointF>& layout, const QRectF& view, double zoom = 1, const QPointF& pan = {});
// A node's radius in view points, whatever the zoom: projects 4 to 8 and themes 9 to 16 by
// their links, ideas 4, technologies 5 (drawn as a square of 10).
double nodeRadius(BrainGraph::NodeKind kind, qsizetype degree);
// The node nearest to `point` (view coordinates) within its radius and the slack; at equal
// distances the one first in the graph; none elsewhere.
std::optional<QString> nodeAt(const BrainGraph& graph, const QHash<QString, QPointF>& layout, const Fit& toView,
                              const QPointF& point);

} // namespace tavrin::BrainViewport
