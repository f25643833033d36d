#pragma once

// Places the nodes of a brain graph on a plane, force-directed: every pair of nodes pushes
// apart, every edge pulls its ends together, and a weak pull draws all towards the centre.
// Seeded from the node ids alone, so the same graph always gets the same picture. Costs
// iterations × (n²/2 + edges) force evaluations: run it on a worker. Pure.

#include "Tavrin/Brain/BrainGraph.h"

#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QString>

namespace tavrin::BrainLayout {

inline constexpr int defaultIterations = 300;
inline const QSizeF defaultCanvas{1600, 1200};

QHash<QString, QPointF> compute(const BrainGraph& graph, const QSizeF& size, int iterations);
// Where a node starts: a 64-bit hash of its id's UTF-8 bytes spread over the canvas.
QPointF seed(const QString& id, const QSizeF& size);

} // namespace tavrin::BrainLayout
