#include "Tavrin/Brain/Views/BrainMap.h"

#include "Tavrin/Brain/BrainViewport.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrin {

namespace {

constexpr double radius = BrainViewport::nodeRadius;

} // namespace

BrainMap::BrainMap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("brainMap"));
    setMinimumSize(480, 360);
}

QColor BrainMap::kindColor(BrainGraph::NodeKind kind)
{
    switch (kind) {
    case BrainGraph::NodeKind::Projekt:
        return QColor(0x3b, 0x82, 0xf6);
    case BrainGraph::NodeKind::Idee:
        return QColor(0xea, 0xb3, 0x08);
    case BrainGraph::NodeKind::Thema:
        return QColor(0xa8, 0x55, 0xf7);
    case BrainGraph::NodeKind::Technik:
        return QColor(0x14, 0xb8, 0xa6);
    }
    return Qt::gray;
}

QColor BrainMap::verdictColor(PortfolioDecision::Verdict verdict)
{
    switch (verdict) {
    case PortfolioDecision::Verdict::Weiter:
        return QColor(0x22, 0xc5, 0x5e);
    case PortfolioDecision::Verdict::Park:
        return QColor(0xf9, 0x73, 0x16);
    case PortfolioDecision::Verdict::Stopp:
        return QColor(0xef, 0x44, 0x44);
    case PortfolioDecision::Verdict::Merge:
        return QColor(0x8b, 0x5c, 0xf6);
    }
    return Qt::gray;
}

void BrainMap::setBrain(const BrainGraph* graph, const QHash<QString, QPointF>* layout)
{
    m_graph = graph;
    m_layout = layout;
    m_edgeLayer = QImage();
    select(m_selected);
}

void BrainMap::select(const std::optional<QString>& id)
{
    m_selected = id;
    m_near = id && m_graph ? m_graph->neighbourhood(*id, 1) : QSet<QString>{};
    update();
}

void BrainMap::setSearch(const QString& text)
{
    if (text == m_search)
        return;
    m_search = text;
    update();
}

std::optional<QPointF> BrainMap::pointOf(const QString& id) const
{
    if (!m_layout || !m_layout->contains(id))
        return std::nullopt;
    return BrainViewport::fit(*m_layout, rect()).map(m_layout->value(id));
}

void BrainMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    if (m_graph && m_layout && !m_layout->isEmpty()) {
        const BrainViewport::Fit toView = BrainViewport::fit(*m_layout, rect());
        const bool focused = m_selected.has_value();
        // The many quiet edges are drawn once into a layer kept until the brain, the size or
        // the focus changes; a redraw paints the layer and the few edges near the selection.
        QList<QLineF> near;
        for (const BrainGraph::Edge& edge : m_graph->edges) {
            if (m_near.contains(edge.a) && m_near.contains(edge.b))
                near << QLineF(toView.map(m_layout->value(edge.a)), toView.map(m_layout->value(edge.b)));
        }
        painter.drawImage(0, 0, edgeLayer(toView, focused));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(120, 120, 140, 160), 1.6));
        painter.drawLines(near);
        // Labels first, so that no label covers a dot.
        const bool labelAll = m_graph->nodes.size() <= 300;
        painter.setPen(palette().text().color());
        for (const BrainGraph::Node& node : m_graph->nodes) {
            if (labelAll || m_near.contains(node.id))
                painter.drawText(toView.map(m_layout->value(node.id)) + QPointF(radius + 5, 4), node.title);
        }
        // Smoothing thousands of dots costs more than a frame; at that density nobody sees it.
        painter.setRenderHint(QPainter::Antialiasing, m_graph->nodes.size() <= 1000);
        for (const BrainGraph::Node& node : m_graph->nodes)
            paintNode(painter, node, toView.map(m_layout->value(node.id)), focused);
        painter.setRenderHint(QPainter::Antialiasing);
    }
    paintLegend(painter);
}

const QImage& BrainMap::edgeLayer(const BrainViewport::Fit& toView, bool focused) const
{
    if (m_edgeLayer.size() == size() && m_edgeLayerFocused == focused && !m_edgeLayer.isNull())
        return m_edgeLayer;
    m_edgeLayer = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_edgeLayer.fill(Qt::transparent);
    m_edgeLayerFocused = focused;
    QList<QLineF> lines;
    lines.reserve(qsizetype(m_graph->edges.size()));
    for (const BrainGraph::Edge& edge : m_graph->edges)
        lines << QLineF(toView.map(m_layout->value(edge.a)), toView.map(m_layout->value(edge.b)));
    QPainter painter(&m_edgeLayer);
    // Opaque and thin: a translucent or smoothed pen sends every pixel of every line through
    // blending.
    const QColor base = palette().base().color();
    const QColor edgeColor(120, 120, 140);
    const double strength = focused ? 0.12 : 0.43;
    const auto mix = [strength](int a, int b) { return int(a * strength + b * (1 - strength)); };
    painter.setPen(QPen(QColor(mix(edgeColor.red(), base.red()), mix(edgeColor.green(), base.green()),
                               mix(edgeColor.blue(), base.blue())),
                        0));
    painter.drawLines(lines);
    return m_edgeLayer;
}

void BrainMap::paintNode(QPainter& painter, const BrainGraph::Node& node, const QPointF& at, bool focused) const
{
    QColor fill = kindColor(node.kind);
    const bool unmatched = !m_search.isEmpty() && !node.title.contains(m_search, Qt::CaseInsensitive);
    if ((focused && !m_near.contains(node.id)) || unmatched)
        fill.setAlpha(70);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(at, radius, radius);
    painter.setBrush(Qt::NoBrush);
    if (node.verdict) {
        painter.setPen(QPen(verdictColor(*node.verdict), 2.2));
        painter.drawEllipse(at, radius + 3, radius + 3);
    }
    if (node.id == m_selected) {
        painter.setPen(QPen(palette().text().color(), 2));
        painter.drawEllipse(at, radius + 6, radius + 6);
    }
}

void BrainMap::paintLegend(QPainter& painter) const
{
    const QStringList names{QStringLiteral("Project"), QStringLiteral("Idea"), QStringLiteral("Theme"),
                            QStringLiteral("Technology")};
    const BrainGraph::NodeKind kinds[] = {BrainGraph::NodeKind::Projekt, BrainGraph::NodeKind::Idee,
                                          BrainGraph::NodeKind::Thema, BrainGraph::NodeKind::Technik};
    QPointF at(14, 18);
    for (int i = 0; i < 4; ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kindColor(kinds[i]));
        painter.drawEllipse(at, 5, 5);
        painter.setPen(palette().text().color());
        painter.drawText(at + QPointF(10, 4), names[i]);
        at += QPointF(0, 18);
    }
}

void BrainMap::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_layout || event->button() != Qt::LeftButton)
        return;
    const std::optional<QString> hit = BrainViewport::nodeAt(*m_layout, BrainViewport::fit(*m_layout, rect()),
                                                             event->position());
    select(hit);
    Q_EMIT clicked(hit);
}

} // namespace tavrin
