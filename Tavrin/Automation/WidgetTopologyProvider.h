#pragma once

// The user-interface graph read from the live widget tree: every visible top-level window is a
// screen node, every visible widget below it an element node, and every visible index of an item
// view an item node with its text. Each node carries its place on the screen in the metadata
// (x, y, w, h in global coordinates, so a client can click its centre), its class and tool tip.
// Node ids are paths of class names and positions, stable while the tree keeps its shape.
// No transitions are recorded and nothing is explored.

#include "HarniskRunApp/Bridge/TopologyProvider.h"

#include <QStringList>

namespace tavrin {

class WidgetTopologyProvider final : public TopologyProvider {
public:
    explicit WidgetTopologyProvider(QStringList entryRoutes = {}) : m_entryRoutes(std::move(entryRoutes)) {}

    QCoro::Task<std::optional<UITopologySnapshot>> snapshot() override;
    QCoro::Task<std::optional<UITopologyCoverage>> coverage() override;
    // The graph now, synchronously.
    UITopologySnapshot take() const;

private:
    QStringList m_entryRoutes;
};

} // namespace tavrin
