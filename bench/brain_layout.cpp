// The brain layout at 500, 2,000 and 5,000 nodes with 300 iterations on the canvas the page
// uses, and how its time grows (the pairs make it quadratic: about 16 times for 4 times the
// nodes); each layout computed twice and checked to be identical. The peer is the textbook
// force layout compiled here, on one thread: the same nodes from the same seeds, each pair's
// push counted once for both, the same springs and 300 iterations, timed in this process (no
// start to take off).

#include "Tavrin/Brain/BrainGraph.h"
#include "Tavrin/Brain/BrainLayout.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace tavrin;

namespace {

// Builds the same graph for the same count. The remainders make projects share entries: projects 0
// and 97 both carry tech0, and projects 0 and 31 both carry theme0.
BrainGraph graphOf(int projects)
{
    std::vector<BrainGraph::ProjectInput> inputs;
    for (int i = 0; i < projects; ++i) {
        // The number is padded to the 12 digits of a UUID's last group, so project 7 ends in
        // 000000000007. A shorter group would not parse, and the projects would all get the null
        // id.
        inputs.push_back(
            {QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-%1}").arg(i, 12, 10, QLatin1Char('0'))),
             QStringLiteral("project %1").arg(i),
             QStringLiteral("/work/p%1").arg(i),
             std::nullopt,
             std::nullopt,
             {QStringLiteral("tech%1").arg(i % 97)},
             {QStringLiteral("theme%1").arg(i % 31)},
             false});
    }
    return BrainGraph::build(inputs, {}, {}, BrainGraph::Options{});
}

// The same forces as the layout, each pair visited once, on one thread; the nodes' places.
std::vector<QPointF> peerLayout(const BrainGraph& graph, const QSizeF& size, int iterations)
{
    const std::size_t n = graph.nodes.size();
    QHash<QString, std::size_t> index;
    std::vector<double> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The first node with an id keeps the index. A later node with the same id still gets a
        // place, but no spring leads to it.
        if (!index.contains(graph.nodes[i].id))
            index.insert(graph.nodes[i].id, i);
        const QPointF start = BrainLayout::seed(graph.nodes[i].id, size);
        x[i] = start.x();
        y[i] = start.y();
    }
    std::vector<std::pair<std::size_t, std::size_t>> springs;
    // An edge to an unknown id is left out; value() would return 0 for it and tie the edge to the
    // first node.
    for (const BrainGraph::Edge& edge : graph.edges)
        if (index.contains(edge.a) && index.contains(edge.b))
            springs.emplace_back(index.value(edge.a), index.value(edge.b));
    // The spacing is 0.6 of the side of the square each node would have to itself: 1,200 nodes on
    // 1600 x 1200 give sqrt(1600) = 40, so s = 24.
    const double s = std::sqrt(size.width() * size.height() / double(n)) * 0.6;
    const double s2 = s * s;
    // The longest move allowed in one iteration, 160 on a canvas 1600 wide.
    double t = size.width() / 10;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        // Forces are summed from zero in each iteration and applied only after all pairs and
        // springs are done, so that every force is worked out from the same positions.
        std::vector<double> dx(n, 0.0), dy(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                double a = x[i] - x[j];
                double b = y[i] - y[j];
                double r2 = a * a + b * b;
                // Two nodes in the same place have no direction between them and a distance of
                // zero to divide by. They are treated as 0.01 apart along x, which pushes them off
                // each other.
                if (r2 < 0.0001) {
                    a = 0.01;
                    b = 0;
                    r2 = 0.0001;
                }
                // The push a * f has the length s2 / r: s at distance s, half of that at twice the
                // distance.
                const double f = s2 / r2;
                dx[i] += a * f;
                dy[i] += b * f;
                dx[j] -= a * f;
                dy[j] -= b * f;
            }
        }
        for (const auto& [i, j] : springs) {
            const double a = x[i] - x[j];
            const double b = y[i] - y[j];
            // The pull has the length r * r / s. At r = s it equals the push, so a linked pair on
            // its own comes to rest at distance s.
            const double f = std::max(std::sqrt(a * a + b * b), 0.01) / s;
            dx[i] -= a * f;
            dy[i] -= b * f;
            dx[j] += a * f;
            dy[j] += b * f;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // A weak pull to the middle keeps unlinked nodes from drifting away: with s = 24, a
            // node 500 off centre is drawn by 24 * 500 * 0.02 / 10 = 24.
            dx[i] += s * ((size.width() * 0.5 - x[i]) * 0.02) / 10;
            dy[i] += s * ((size.height() * 0.5 - y[i]) * 0.02) / 10;
            // The floor of 0.01 keeps the next line from dividing by zero when the forces cancel
            // out.
            const double length = std::max(std::sqrt(dx[i] * dx[i] + dy[i] * dy[i]), 0.01);
            // With t = 160, a force of 400 is scaled by 0.4 and moves the node 160, while a force
            // of 40 is applied in full.
            const double step = std::min(t, length) / length;
            x[i] += dx[i] * step;
            y[i] += dy[i] * step;
        }
        // The limit shrinks by 1.5 percent each time, so the layout settles: after 300 iterations
        // 160 has come down to about 1.7.
        t *= 0.985;
    }
    std::vector<QPointF> places;
    for (std::size_t i = 0; i < n; ++i)
        places.emplace_back(x[i], y[i]);
    return places;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::header(
        QStringLiteral("brain layout, 300 iterations on 1600 x 1200, at 500, 2,000 and 5,000 project nodes "
                       "(plus their theme and technology nodes); peer: the textbook force layout compiled in this "
                       "program on one thread, each pair once, the same nodes, springs and iterations"));
    double previous = 0;
    int previousNodes = 0;
    double at500 = 0;
    const std::vector<int> sizes = bench::sized<std::vector<int>>({500, 2000, 5000}, {50, 100});
    for (const int projects : sizes) {
        const BrainGraph graph = graphOf(projects);
        QHash<QString, QPointF> first;
        const double seconds = bench::timeBest(1, [&] {
            first = BrainLayout::compute(graph, BrainLayout::defaultCanvas, BrainLayout::defaultIterations);
        });
        // The second layout runs outside the timed call and does not add to the reported seconds.
        if (first != BrainLayout::compute(graph, BrainLayout::defaultCanvas, BrainLayout::defaultIterations))
            bench::fail(QStringLiteral("two layouts of the same graph differ"));
        const int nodes = int(graph.nodes.size());
        std::printf("%d nodes, %d edges: %.3f s", nodes, int(graph.edges.size()), seconds);
        // The first size has nothing to be compared with, and a previous time of 0 would be a
        // divisor here.
        if (previous > 0)
            std::printf(" (%.1f times the time for %.1f times the nodes)", seconds / previous,
                        double(nodes) / previousNodes);
        std::printf("%s\n", projects == 2000 ? " (for reference: under 1 s)" : "");
        std::fflush(stdout);
        // The peer runs only at the smallest size, so that size's time is kept for the final
        // report.
        if (projects == sizes.front())
            at500 = seconds;
        previous = seconds;
        previousNodes = nodes;
    }
    // Built again from the same count, so the peer gets the graph that at500 was measured on.
    const BrainGraph graph = graphOf(sizes.front());
    std::vector<QPointF> places;
    const double peerSeconds = bench::timeBest(
        1, [&] { places = peerLayout(graph, BrainLayout::defaultCanvas, BrainLayout::defaultIterations); });
    // Only the number of places is checked; the peer's positions are not compared with the
    // layout's.
    if (places.size() != graph.nodes.size())
        bench::fail(QStringLiteral("the peer placed %1 of %2 nodes").arg(places.size()).arg(graph.nodes.size()));
    bench::report(QStringLiteral("layout of %1 projects").arg(sizes.front()), at500, peerSeconds,
                  QStringLiteral("the compiled textbook layout, one thread"),
                  bench::Aim::reference(QStringLiteral("identical on repeat")));
    return 0;
}
