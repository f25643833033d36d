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
    select(m_selected);
}

void BrainMap::select(const std::optional<QString>& id)
{
    m_selected = id;
    m_near = id && m_graph ? m_graph->neighbourhood(*id, 1) : QSet<QString>{};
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
        for (const BrainGraph::Edge& edge : m_graph->edges) {
            const bool near = m_near.contains(edge.a) && m_near.contains(edge.b);
            painter.setPen(QPen(QColor(120, 120, 140, focused && !near ? 30 : 110), near ? 1.6 : 0.8));
            painter.drawLine(toView.map(m_layout->value(edge.a)), toView.map(m_layout->value(edge.b)));
        }
        // Labels first, so that no label covers a dot.
        const bool labelAll = m_graph->nodes.size() <= 300;
        painter.setPen(palette().text().color());
        for (const BrainGraph::Node& node : m_graph->nodes) {
            if (labelAll || m_near.contains(node.id))
                painter.drawText(toView.map(m_layout->value(node.id)) + QPointF(radius + 5, 4), node.title);
        }
        for (const BrainGraph::Node& node : m_graph->nodes)
            paintNode(painter, node, toView.map(m_layout->value(node.id)), focused);
    }
    paintLegend(painter);
}

void BrainMap::paintNode(QPainter& painter, const BrainGraph::Node& node, const QPointF& at, bool focused) const
{
    QColor fill = kindColor(node.kind);
    if (focused && !m_near.contains(node.id))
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
    if (hit)
        Q_EMIT nodeSelected(*hit);
}

} // namespace tavrin
