#pragma once

// The drawing of the architecture map: one band per layer with its label and module chips,
// and the arrows of the layer edges behind the bands. Painted in one pass from the pure
// layout; its height follows its width.

#include "Tavrin/Projects/ArchDiagramLayout.h"
#include "Tavrin/Records/Report/ArchEdge.h"
#include "Tavrin/Records/Report/ArchLayer.h"

#include <QColor>
#include <QWidget>

#include <vector>

namespace tavrin {

class ArchDiagramCanvas final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArchDiagramCanvas)
public:
    explicit ArchDiagramCanvas(QWidget* parent = nullptr);

    void setDiagram(std::vector<ArchLayer> layers, std::vector<ArchEdge> edges, const QColor& accent);

    // The bands and arrows at a width (the widget's own when none is given).
    std::vector<ArchDiagramLayout::Band> bands(int width) const;
    std::vector<ArchDiagramLayout::Arrow> arrows() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    QFont chipFont() const;
    // Each module's chip size, no wider than `inner`.
    std::vector<QSizeF> chipSizes(const ArchLayer& layer, double inner) const;

    std::vector<ArchLayer> m_layers;
    std::vector<ArchEdge> m_edges;
    QColor m_accent;
};

} // namespace tavrin
