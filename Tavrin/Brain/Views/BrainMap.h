#pragma once

// The brain drawn as a map: edges as lines, nodes as dots coloured by kind with a ring in the
// colour of a project's verdict, labels beside them and a legend of the kinds. A click selects
// the node under it; the selection and its neighbours stand out, and so do the
// nodes a search finds. Painted, no widget per node.

#include "Tavrin/Brain/BrainGraph.h"
#include "Tavrin/Brain/BrainViewport.h"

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

    static QColor kindColor(BrainGraph::NodeKind kind);
    static QColor verdictColor(PortfolioDecision::Verdict verdict);

Q_SIGNALS:
    // A click selected the node under it, or nothing on empty canvas.
    void clicked(const std::optional<QString>& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintNode(QPainter& painter, const BrainGraph::Node& node, const QPointF& at, bool focused) const;
    void paintLegend(QPainter& painter) const;
    const QImage& edgeLayer(const BrainViewport::Fit& toView, bool focused) const;

    const BrainGraph* m_graph = nullptr;
    const QHash<QString, QPointF>* m_layout = nullptr;
    std::optional<QString> m_selected;
    QString m_search;
    QSet<QString> m_near; // the selection and its neighbours
    mutable QImage m_edgeLayer;
    mutable bool m_edgeLayerFocused = false;
};

} // namespace tavrin
