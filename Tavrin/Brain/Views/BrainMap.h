#pragma once

// The brain drawn as a map: edges as lines, nodes as dots in the colours of the legend (a
// project's by its verdict), labels below them by the label rules, the legend at the lower
// left and the zoom buttons at the lower right. A click selects the node under it, a drag pans;
// the selection and its neighbours stand out, and so do the nodes a search finds. Painted, no
// widget per node.

#include "Tavrin/Brain/BrainGraph.h"
#include "Tavrin/Brain/BrainViewport.h"
#include "Tavrin/Brain/Views/DotStamps.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QSet>
#include <QWidget>

#include <optional>

namespace tavrin {

class BrainMap final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrainMap)

public:
    explicit BrainMap(QWidget* parent = nullptr);

    void setBrain(const BrainGraph* graph, const QHash<QString, QPointF>* layout);
    void select(const std::optional<QString>& id);
    // Nodes whose title does not hold the text (already trimmed) are drawn faint; empty: none.
    void setSearch(const QString& text);
    const std::optional<QString>& selected() const { return m_selected; }
    // Where a node is drawn now, in the widget's coordinates.
    std::optional<QPointF> pointOf(const QString& id) const;
    double zoom() const { return m_zoom; }
    // Where the legend's entry `index` has its dot, in the widget's coordinates.
    QPointF legendDot(int index) const;

Q_SIGNALS:
    // A click selected the node under it, or nothing on empty canvas.
    void clicked(const std::optional<QString>& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    BrainViewport::Fit toView() const;
    void paintNode(QPainter& painter, const BrainGraph::Node& node, const QPointF& at, bool focused);
    void paintLegend(QPainter& painter) const;
    const QImage& edgeLayer(const BrainViewport::Fit& toView, bool focused) const;
    QWidget* makeZoomPanel();
    void setView(double zoom, QPointF pan);

    const BrainGraph* m_graph = nullptr;
    const QHash<QString, QPointF>* m_layout = nullptr;
    std::optional<QString> m_selected;
    QString m_search;
    QSet<QString> m_near; // the selection and its neighbours
    double m_zoom = 1;
    QPointF m_pan;
    std::optional<QPointF> m_pressedAt;
    QPointF m_dragPan; // of the drag under way
    bool m_dragging = false;
    QWidget* m_zoomPanel;
    mutable QImage m_edgeLayer;
    mutable bool m_edgeLayerFocused = false;
    DotStamps m_dots;
};

} // namespace tavrin
