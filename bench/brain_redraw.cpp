// One redraw of the brain map with 3,000 nodes and 10,000 edges, offscreen, at the page's size:
// the map painted into an image, best of several frames, with one node selected so that the
// neighbourhood stands out. The peer paints the same lines, dots and labels with bare QPainter
// calls into an image of the same size: what any painter of that picture costs.

#include "Tavrin/Brain/BrainGraph.h"
#include "Tavrin/Brain/BrainViewport.h"
#include "Tavrin/Brain/Views/BrainMap.h"
#include "Tavrin/Brain/Views/BrainStyle.h"
#include "bench/support/BenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace tavrin;

namespace {

constexpr int nodeCount = 3000;
constexpr int edgeCount = 10000;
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

void paintPeer(QImage& image, const BrainGraph& graph, const QHash<QString, QPointF>& layout)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(image.rect(), Qt::white);
    const BrainViewport::Fit fit = BrainViewport::fit(layout, image.rect());
    painter.setPen(QPen(QColor(120, 120, 140, 110), 0.8));
    for (const BrainGraph::Edge& edge : graph.edges)
        painter.drawLine(fit.map(layout.value(edge.a)), fit.map(layout.value(edge.b)));
    painter.setPen(Qt::NoPen);
    for (const BrainGraph::Node& node : graph.nodes) {
        painter.setBrush(BrainStyle::color(node));
        painter.drawEllipse(fit.map(layout.value(node.id)), 7, 7);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bench::header(QStringLiteral("brain map redraw: %1 nodes, %2 edges at %3 x %4, offscreen; peer: the same lines and "
                                 "dots with bare QPainter calls")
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
    const double peer = bench::timeBest(10, [&] { paintPeer(peerFrame, graph, layout); });
    bench::report(QStringLiteral("brain map redraw"), system, peer, QStringLiteral("bare QPainter"),
                  QStringLiteral("under 16 ms per frame"));
    return 0;
}
