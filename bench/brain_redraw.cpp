// One redraw of the brain map with 3,000 nodes and 10,000 edges, offscreen, at the page's size:
// the map painted into an image, best of several frames, with one node selected so that the
// neighbourhood stands out. The peer paints the same picture with bare QPainter calls into an
// image of the same size: the quiet edges drawn once into a kept layer with the map's pen and
// blitted each frame, the selection's edges, the dots and the labels the map shows, with the
// map's pens and colours. What any painter of that picture costs.
//
// What the map keeps between frames: the background with the quiet edges as one layer (until the
// brain, the size, the view, the palette or the focus changes) and one image per dot shape, size
// and colour, stamped at each node's nearest whole pixel. The peer keeps only its edge layer.

#include "Tavrin/Brain/BrainGraph.h"
#include "Tavrin/Brain/BrainLabels.h"
#include "Tavrin/Brain/BrainViewport.h"
#include "Tavrin/Brain/Views/BrainMap.h"
#include "Tavrin/Brain/Views/BrainStyle.h"
#include "Tavrin/DesignKit/Color.h"
#include "bench/support/BenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPalette>

#include <cstdio>

using namespace tavrin;

namespace {

const int nodeCount = tavrin::bench::sized(3000, 300);
const int edgeCount = tavrin::bench::sized(10000, 1000);
const QSize size(1200, 800);

// Nodes on a grid of the canvas and edges between pseudo-random pairs: the map's work does not
// depend on how the points were laid out.
void makeBrain(BrainGraph& graph, QHash<QString, QPointF>& layout)
{
    std::vector<BrainGraph::Node> nodes;
    for (int i = 0; i < nodeCount; ++i) {
        const QString id = QStringLiteral("p:/n%1").arg(i);
        nodes.push_back({id, BrainGraph::NodeKind(i % 4), QStringLiteral("node %1").arg(i), std::nullopt,
                         i % 5 == 0 ? std::optional(PortfolioDecision::Verdict::Park) : std::nullopt, std::nullopt});
        layout.insert(id, QPointF((i % 60) * 26.0, (i / 60) * 24.0));
    }
    std::vector<BrainGraph::Edge> edges;
    quint64 h = 7;
    for (int i = 0; i < edgeCount; ++i) {
        h = h * 6364136223846793005ULL + 1442695040888963407ULL;
        const int a = int((h >> 33) % nodeCount);
        const int b = int((h >> 13) % nodeCount);
        edges.push_back({nodes[size_t(a)].id, nodes[size_t(b)].id, BrainGraph::EdgeKind::Technik, 1.0f, std::nullopt});
    }
    graph = BrainGraph(std::move(nodes), std::move(edges));
}

// The picture the map paints, by plain calls: the kept layer of quiet edges, the selection's own
// edges over it, each node's dot and the titles the map shows.
class PeerPainter {
public:
    PeerPainter(const BrainGraph& graph, const QHash<QString, QPointF>& layout, const QString& selected,
                const QPalette& palette)
        : m_graph(graph),
          m_layout(layout),
          m_selected(selected),
          m_near(graph.neighbourhood(selected, 1)),
          m_palette(palette)
    {
    }

    void paint(QImage& image)
    {
        const BrainViewport::Fit fit = BrainViewport::fit(m_layout, image.rect());
        if (m_layer.size() != image.size())
            drawLayer(fit, image.size());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(image.rect(), m_palette.base());
        painter.drawImage(0, 0, m_layer);
        QList<QLineF> near;
        for (const BrainGraph::Edge& edge : m_graph.edges)
            if (edge.a == m_selected || edge.b == m_selected)
                near << QLineF(fit.map(m_layout.value(edge.a)), fit.map(m_layout.value(edge.b)));
        painter.setPen(QPen(Color::withOpacity(Color::secondary(m_palette), 0.8), 1.6));
        painter.drawLines(near);
        painter.setRenderHint(QPainter::Antialiasing, m_graph.nodes.size() <= 1000);
        for (const BrainGraph::Node& node : m_graph.nodes)
            paintNode(painter, node, fit.map(m_layout.value(node.id)));
    }

private:
    void drawLayer(const BrainViewport::Fit& fit, const QSize& size)
    {
        m_layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_layer.fill(Qt::transparent);
        QList<QLineF> lines;
        for (const BrainGraph::Edge& edge : m_graph.edges)
            lines << QLineF(fit.map(m_layout.value(edge.a)), fit.map(m_layout.value(edge.b)));
        // The map's quiet pen with a selection: its edge colour mixed 12 % into the background.
        const QColor base = m_palette.base().color();
        const auto mix = [](int a, int b) { return int(a * 0.12 + b * 0.88); };
        QPainter painter(&m_layer);
        painter.setPen(QPen(QColor(mix(120, base.red()), mix(120, base.green()), mix(140, base.blue())), 0));
        painter.drawLines(lines);
    }

    void paintNode(QPainter& painter, const BrainGraph::Node& node, const QPointF& at)
    {
        const bool near = m_near.contains(node.id);
        const bool selected = node.id == m_selected;
        const double radius = BrainViewport::nodeRadius(node.kind, m_graph.degree(node.id));
        QColor fill = BrainStyle::color(node);
        fill.setAlphaF(near ? 0.9f : 0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        if (node.kind == BrainGraph::NodeKind::Technik)
            painter.drawRoundedRect(QRectF(at - QPointF(5, 5), QSizeF(10, 10)), 3, 3);
        else
            painter.drawEllipse(at, radius, radius);
        painter.setBrush(Qt::NoBrush);
        if (selected) {
            painter.setPen(QPen(m_palette.highlight().color(), 1));
            painter.drawEllipse(at, radius + 2, radius + 2);
        }
        // The selection and its neighbours carry their titles; faint nodes none.
        if (!near)
            return;
        const QString label = BrainLabels::text(node.title);
        painter.setPen(node.kind == BrainGraph::NodeKind::Projekt
                           ? (selected ? m_palette.text().color() : Color::secondary(m_palette))
                           : BrainStyle::color(node));
        QFont font = painter.font();
        font.setWeight(node.kind == BrainGraph::NodeKind::Thema ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        painter.drawText(
            QPointF(at.x() - metrics.horizontalAdvance(label) / 2, at.y() + radius + 8 + metrics.ascent() / 2), label);
        ++m_labels;
    }

public:
    int labels() const { return m_labels; }

private:
    const BrainGraph& m_graph;
    const QHash<QString, QPointF>& m_layout;
    QString m_selected;
    QSet<QString> m_near;
    QPalette m_palette;
    QImage m_layer;
    int m_labels = 0;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::header(QStringLiteral("brain map redraw: %1 nodes, %2 edges at %3 x %4, offscreen; peer: the same picture "
                                 "with bare QPainter calls, its quiet edges kept in a layer as the map keeps them, the "
                                 "same pens, dots and titles, same clock; the map also keeps one image per dot "
                                 "shape, size and colour")
                      .arg(nodeCount)
                      .arg(edgeCount)
                      .arg(size.width())
                      .arg(size.height()));
    BrainGraph graph;
    QHash<QString, QPointF> layout;
    makeBrain(graph, layout);
    BrainMap map;
    map.resize(size);
    map.setBrain(&graph, &layout);
    map.select(graph.nodes.front().id);
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    map.render(&frame);
    const QPointF first = *map.pointOf(graph.nodes.front().id);
    // The fill is nine parts the node's colour over what lies beneath.
    const QColor drawn = frame.pixelColor(first.toPoint());
    const QColor meant = BrainStyle::color(graph.nodes.front());
    if (std::abs(drawn.red() - meant.red()) > 30 || std::abs(drawn.green() - meant.green()) > 30
        || std::abs(drawn.blue() - meant.blue()) > 30)
        bench::fail(QStringLiteral("the first node is not where the map says it is"));
    const double system = bench::timeBest(10, [&] { map.render(&frame); });
    QImage peerFrame(size, QImage::Format_ARGB32_Premultiplied);
    PeerPainter peerPainter(graph, layout, graph.nodes.front().id, map.palette());
    peerPainter.paint(peerFrame); // its layer drawn, as the map's was by the first frame
    if (peerPainter.labels() == 0)
        bench::fail(QStringLiteral("the peer drew no titles"));
    const double peer = bench::timeBest(10, [&] { peerPainter.paint(peerFrame); });
    bench::report(QStringLiteral("brain map redraw"), system, peer,
                  QStringLiteral("bare QPainter, kept edge layer, same pens and titles"),
                  bench::Aim::reference(QStringLiteral("under 16 ms per frame")));
    return 0;
}
