#pragma once

// The architecture map card: a header, the diagram of the report's layers as bands with
// module chips and arrows for the edges between them, and a hint when the report has no
// edges yet.

#include "Tavrin/Records/Report/ArchEdge.h"
#include "Tavrin/Records/Report/ArchLayer.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace tavrin {

class ArchDiagramCanvas;
class KitLabel;
class SymbolIcon;

class ArchDiagramView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArchDiagramView)
public:
    ArchDiagramView(std::vector<ArchLayer> layers, std::vector<ArchEdge> edges, const QColor& accent,
                    QWidget* parent = nullptr);

    void setDiagram(std::vector<ArchLayer> layers, std::vector<ArchEdge> edges, const QColor& accent);

    ArchDiagramCanvas* canvas() const { return m_canvas; }
    bool showsEdgeHint() const;

private:
    SymbolIcon* m_icon;
    ArchDiagramCanvas* m_canvas;
    KitLabel* m_hint;
};

} // namespace tavrin
