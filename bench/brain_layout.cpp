// The brain layout at 500, 2,000 and 5,000 nodes with 300 iterations on the canvas the page
// uses, and how its time grows (the pairs make it quadratic: about 16 times for 4 times the
// nodes); each layout computed twice and checked to be identical. The peer is a Python loop of
// the same pair forces over 500 nodes for 10 iterations, scaled to 300, for scale only.

#include "Tavrin/Brain/BrainGraph.h"
#include "Tavrin/Brain/BrainLayout.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>

#include <cstdio>

using namespace tavrin;

namespace {

BrainGraph graphOf(int projects)
{
    std::vector<BrainGraph::ProjectInput> inputs;
    for (int i = 0; i < projects; ++i) {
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

const char* peer = "python3 -c \"import math\n"
                   "n=500\n"
                   "x=[(i*7919)%1600 for i in range(n)];y=[(i*104729)%1200 for i in range(n)]\n"
                   "s=math.sqrt(1600*1200/n)*0.6;s2=s*s\n"
                   "for it in range(10):\n"
                   "  dx=[0.0]*n;dy=[0.0]*n\n"
                   "  for i in range(n):\n"
                   "    for j in range(i+1,n):\n"
                   "      a=x[i]-x[j];b=y[i]-y[j];r2=a*a+b*b\n"
                   "      if r2<1e-4: a=0.01;b=0;r2=1e-4\n"
                   "      f=s2/r2;dx[i]+=a*f;dy[i]+=b*f;dx[j]-=a*f;dy[j]-=b*f\n"
                   "  for i in range(n):\n"
                   "    x[i]+=dx[i]*1e-6;y[i]+=dy[i]*1e-6\n"
                   "print(len(x))\"";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::header(QStringLiteral("brain layout, 300 iterations on 1600 x 1200, at 500, 2,000 and 5,000 project nodes "
                                 "(plus their theme and technology nodes); peer: a Python pair-force loop"));
    double previous = 0;
    int previousNodes = 0;
    double at500 = 0;
    for (const int projects : {500, 2000, 5000}) {
        const BrainGraph graph = graphOf(projects);
        QHash<QString, QPointF> first;
        const double seconds = bench::timeBest(1, [&] {
            first = BrainLayout::compute(graph, BrainLayout::defaultCanvas, BrainLayout::defaultIterations);
        });
        if (first != BrainLayout::compute(graph, BrainLayout::defaultCanvas, BrainLayout::defaultIterations))
            bench::fail(QStringLiteral("two layouts of the same graph differ"));
        const int nodes = int(graph.nodes.size());
        std::printf("%d nodes, %d edges: %.3f s", nodes, int(graph.edges.size()), seconds);
        if (previous > 0)
            std::printf(" (%.1f times the time for %.1f times the nodes)", seconds / previous,
                        double(nodes) / previousNodes);
        std::printf("%s\n", projects == 2000 ? " (aim: under 1 s)" : "");
        std::fflush(stdout);
        if (projects == 500)
            at500 = seconds;
        previous = seconds;
        previousNodes = nodes;
    }
    QByteArray output;
    const double python = bench::timeShell(1, QString::fromUtf8(peer), &output) * 30;
    if (output.trimmed() != "500")
        bench::fail(QStringLiteral("the peer did not finish"));
    bench::report(QStringLiteral("layout of 500 projects"), at500, python,
                  QStringLiteral("python3, scaled from 10 iterations"), QStringLiteral("identical on repeat"));
    return 0;
}
