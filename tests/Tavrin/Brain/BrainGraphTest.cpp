/*
 * Builds small graphs from hand-made projects and ideas, compares their nodes and edges as lists
 * of ids, and then checks the layout and the viewport that work on a graph. Graph::build makes the
 * nodes and edges, BrainLayout::compute gives a point per node id, and BrainViewport maps those
 * points into a view and finds the node under a click. Ids such as p:/w/alpha (project), th:Tools
 * (theme), t:swift (technology) and i:9 (idea) tie the three together. The tests share no state.
 */
#include "Tavrin/Brain/BrainGraph.h"
#include "Tavrin/Brain/BrainLayout.h"
#include "Tavrin/Brain/BrainViewport.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <cmath>

using namespace tavrin;
using Graph = BrainGraph;
using Verdict = PortfolioDecision::Verdict;

namespace {

// Each call draws a new random id, so a project named in a cluster has to be kept in a variable
// and passed to build as that same object. The path is "/w/" plus the name, which makes the node
// id predictable: "beta" becomes p:/w/beta.
Graph::ProjectInput project(const QString& name, QStringList topics = {}, QStringList tags = {},
                            std::optional<Verdict> verdict = std::nullopt)
{
    return {QUuid::createUuid(), name, u"/w/"_qs + name, verdict, std::nullopt, tags, topics, false};
}

// Keeps the graph's own order, so comparing with a literal list also checks how build sorts its
// nodes.
QStringList nodeIds(const Graph& graph)
{
    QStringList ids;
    for (const Graph::Node& node : graph.nodes)
        ids << node.id;
    return ids;
}

QStringList edgeIds(const Graph& graph)
{
    QStringList ids;
    for (const Graph::Edge& edge : graph.edges)
        ids << edge.id();
    return ids;
}

// Compares by distance, since the expected points are rounded decimals. The warning prints both
// points because QVERIFY would report only the failed expression.
bool closeTo(const QPointF& actual, const QPointF& expected)
{
    const bool close = QLineF(actual, expected).length() < 1e-6;
    if (!close)
        qWarning() << "at" << actual << "instead of" << expected;
    return close;
}

// Leaves projects, themes, clusters and merges, so a test can list every expected id without idea
// or technology nodes in between.
Graph::Options noExtras()
{
    Graph::Options options;
    options.includeIdeas = false;
    options.includeTechnik = false;
    return options;
}

} // namespace

class BrainGraphTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // These texts are also the last part of an edge id, so changing one changes the ids expected
    // below. The lookup minds letter case: "Technik" is a kind, "technik" is none.
    void kindsRoundTrip()
    {
        QCOMPARE(Graph::toString(Graph::EdgeKind::Merge), u"zusammenführen"_qs);
        QCOMPARE(Graph::edgeKindFromString(u"passt zu"_qs), std::optional(Graph::EdgeKind::Idee));
        QCOMPARE(Graph::nodeKindFromString(u"Technik"_qs), std::optional(Graph::NodeKind::Technik));
        QVERIFY(!Graph::nodeKindFromString(u"technik"_qs));
    }

    // An idea whose related name matches no project still becomes a node, just without edges. With
    // ideas switched off the same kind of input leaves nothing, not even a degree entry.
    void emptyInputs()
    {
        Graph::Options options;
        const Graph ideasOnly = Graph::build({}, {{u"1"_qs, u"Idea"_qs, {u"x"_qs}}}, {}, options);
        QCOMPARE(nodeIds(ideasOnly), QStringList{u"i:1"_qs});
        QVERIFY(ideasOnly.edges.empty());
        options.includeIdeas = false;
        const Graph empty = Graph::build({}, {{u"1"_qs, u"Idea"_qs, {}}}, {}, options);
        QVERIFY(empty.nodes.empty() && empty.degreeIndex.isEmpty());
    }

    // Covers what is counted once or left out: beta names "Tools" twice but counts as one member,
    // and the retired delta counts for none, so the subtitle says 2 projects.
    void themesClustersAndMerges()
    {
        Graph::ProjectInput beta = project(u"beta"_qs, {u"Tools"_qs, u"Tools"_qs});
        Graph::ProjectInput alpha = project(u"Alpha"_qs, {u"Tools"_qs, u"tools"_qs});
        Graph::ProjectInput stopped = project(u"gamma"_qs, {u"tools"_qs}, {}, Verdict::Stopp);
        Graph::ProjectInput retired = project(u"delta"_qs, {u"Tools"_qs});
        retired.retired = true;
        // The merge targets are written in another letter case than the names, and the two
        // projects point at each other. One merge edge is expected, not two.
        alpha.mergeInto = u"BETA"_qs;
        beta.mergeInto = u"alpha"_qs;
        const Graph graph = Graph::build({beta, alpha, stopped, retired}, {},
                                         {{stopped.id, beta.id, alpha.id}, {alpha.id}}, noExtras());
        // Sorted by lower-cased name; "tools" has one kept member and gets no node.
        QCOMPARE(nodeIds(graph), (QStringList{u"p:/w/Alpha"_qs, u"p:/w/beta"_qs, u"th:Tools"_qs}));
        QCOMPARE(graph.nodes[2].subtitle, std::optional(u"2 projects"_qs));
        // An edge id puts the smaller node id first, whichever end the input named first. With
        // gamma left out, the first cluster still joins beta and Alpha, while the cluster holding
        // alpha alone adds no edge.
        QCOMPARE(edgeIds(graph),
                 (QStringList{u"p:/w/Alpha|p:/w/beta|Resonanz"_qs, u"p:/w/Alpha|p:/w/beta|zusammenführen"_qs,
                              u"p:/w/Alpha|th:Tools|Thema"_qs, u"p:/w/beta|th:Tools|Thema"_qs}));
        // The degree counts edges, not distinct neighbours: Resonanz and merge both lead to beta,
        // and the theme makes three.
        QCOMPARE(graph.degree(u"p:/w/Alpha"_qs), 3);
        QCOMPARE(graph.degree(u"nobody"_qs), 0);
        Graph::Options withStopped = noExtras();
        withStopped.includeStopped = true;
        const Graph all = Graph::build({beta, alpha, stopped, retired}, {}, {{stopped.id, beta.id, alpha.id}},
                                       withStopped);
        // The stopped project is now the cluster's hub; the retired one stays out.
        QVERIFY(edgeIds(all).contains(u"p:/w/beta|p:/w/gamma|Resonanz"_qs));
        QVERIFY(edgeIds(all).contains(u"p:/w/Alpha|p:/w/gamma|Resonanz"_qs));
        QVERIFY(!nodeIds(all).contains(u"p:/w/delta"_qs));
    }

    // Tags are trimmed and lower-cased before they are grouped, so " Swift" and "swift\t" meet in
    // t:swift. "solo" has a single project and gets no node. The idea's "A" finds project "a"
    // despite the letter case, and "nobody" adds no edge.
    void technologiesAndIdeas()
    {
        Graph::Options options;
        options.maxHubSize = 2;
        const Graph graph = Graph::build(
            {project(u"a"_qs, {}, {u" Swift"_qs, u"qt"_qs}), project(u"b"_qs, {}, {u"swift\t"_qs, u"qt"_qs}),
             project(u"c"_qs, {}, {u"qt"_qs, u"solo"_qs})},
            {{u"9"_qs, u"Idea"_qs, {u"A"_qs, u"nobody"_qs}}, {u"8"_qs, u"Lonely"_qs, {u"nobody"_qs}}}, {}, options);
        // qt joins three projects, over the hub size: no node.
        QCOMPARE(nodeIds(graph),
                 (QStringList{u"p:/w/a"_qs, u"p:/w/b"_qs, u"p:/w/c"_qs, u"t:swift"_qs, u"i:9"_qs, u"i:8"_qs}));
        QCOMPARE(edgeIds(graph),
                 (QStringList{u"i:9|p:/w/a|passt zu"_qs, u"p:/w/a|t:swift|nutzt"_qs, u"p:/w/b|t:swift|nutzt"_qs}));
        QCOMPARE(graph.degree(u"i:8"_qs), 0);
    }

    void canonicallyEquivalentNamesOrderAsOne()
    {
        // "é" composed and decomposed are the same text; "e" sorts before both.
        QVERIFY(!Graph::textBefore(u"caf\u00e9"_qs, u"cafe\u0301"_qs));
        QVERIFY(!Graph::textBefore(u"cafe\u0301"_qs, u"caf\u00e9"_qs));
        // Guards against a comparison that is false for every pair, which would pass the two
        // checks above.
        QVERIFY(Graph::textBefore(u"cafe"_qs, u"cafe\u0301"_qs));
    }

    // Projects alpha and beta are joined by a theme and a cluster, while "far" has no edge and
    // must not turn up in any result.
    void neighbours()
    {
        Graph::ProjectInput alpha = project(u"alpha"_qs, {u"Zeta"_qs});
        Graph::ProjectInput beta = project(u"beta"_qs, {u"Zeta"_qs});
        const Graph graph = Graph::build({alpha, beta, project(u"far"_qs)}, {}, {{alpha.id, beta.id}}, noExtras());
        QStringList titles;
        for (const auto& [node, edge] : graph.neighbours(u"p:/w/alpha"_qs))
            titles << node.title;
        // "Zeta" comes before "beta" here, which an order ignoring letter case would turn round.
        QCOMPARE(titles, (QStringList{u"Zeta"_qs, u"beta"_qs}));
        QCOMPARE(qsizetype(titles.size()), graph.degree(u"p:/w/alpha"_qs));
        QVERIFY(graph.neighbours(u"p:/w/far"_qs).empty());
        // Zero steps give the start id itself, even when the graph has no such node.
        QCOMPARE(graph.neighbourhood(u"missing"_qs, 0), QSet<QString>{u"missing"_qs});
        QCOMPARE(graph.neighbourhood(u"th:Zeta"_qs, 1),
                 (QSet<QString>{u"th:Zeta"_qs, u"p:/w/alpha"_qs, u"p:/w/beta"_qs}));
        // Nine steps are more than the graph has to offer: the walk ends with alpha, beta and the
        // theme and never reaches "far".
        QCOMPARE(graph.neighbourhood(u"p:/w/alpha"_qs, 9).size(), 3);
    }

    // The projects are made once and passed twice, because making them again would draw new random
    // ids. The 40 projects share 5 topics (8 projects each) and 7 tags (5 or 6 each), so there are
    // many ties and crossings whose order must not vary between runs.
    void sameInputsSameGraphAndLayout()
    {
        std::vector<Graph::ProjectInput> projects;
        for (int i = 0; i < 40; ++i)
            projects.push_back(project(u"p%1"_qs.arg(i), {u"t%1"_qs.arg(i % 5)}, {u"tag%1"_qs.arg(i % 7)}));
        const Graph first = Graph::build(projects, {}, {}, Graph::Options{});
        const Graph second = Graph::build(projects, {}, {}, Graph::Options{});
        QVERIFY(first == second);
        const auto layout = BrainLayout::compute(first, BrainLayout::defaultCanvas, 50);
        QCOMPARE(layout, BrainLayout::compute(second, BrainLayout::defaultCanvas, 50));
        QCOMPARE(layout.size(), qsizetype(first.nodes.size()));
    }

    // The seed and the first moves, worked out by hand on the 1600 × 1200 canvas. The hash of
    // "p:/solo" is 3711640590736437189: x = 1600 × 0.7189, y = 1200 × 0.3643.
    void layoutSeedsAndMoves()
    {
        const Graph one({{u"p:/solo"_qs, Graph::NodeKind::Projekt, u"solo"_qs, {}, {}, {}}}, {});
        const QPointF start(1150.24, 437.16);
        // The two fractions are the hash's last eight decimal digits in groups of four: …3643 7189
        // gives 0.7189 for x and 0.3643 for y.
        QVERIFY(closeTo(BrainLayout::seed(u"p:/solo"_qs, BrainLayout::defaultCanvas), start));
        // No iterations means the seeds come back unmoved.
        QVERIFY(closeTo(BrainLayout::compute(one, BrainLayout::defaultCanvas, 0).value(u"p:/solo"_qs), start));
        // Alone, with s = √1920000 × 0.6, the centre pull is 1.6628 × (centre − start), 642 long:
        // the node takes the whole first step of 160 towards the centre (800, 600), whose
        // direction is (−350.24, 162.84) / 386.2446.
        QVERIFY(closeTo(BrainLayout::compute(one, BrainLayout::defaultCanvas, 1).value(u"p:/solo"_qs),
                        QPointF(1005.1547510209175, 504.61569307832855)));
        // Two linked nodes: "a" from (1178.56, 695.52), "b" from (1464.8, 555.96), s = √960000 ×
        // 0.6. a's push (−975.49, 475.61), pull (155.05, −75.60) and centre pull (−445.09,
        // −112.31) sum to (−1265.53, 287.70); b's to (38.79, −348.23). Both are longer than 160,
        // so each takes the full step along its sum.
        const Graph pair({{u"a"_qs, Graph::NodeKind::Projekt, u"a"_qs, {}, {}, {}},
                          {u"b"_qs, Graph::NodeKind::Projekt, u"b"_qs, {}, {}, {}}},
                         {{u"a"_qs, u"b"_qs, Graph::EdgeKind::Thema, 1, {}}});
        // The push is s² / d and the pull d² / s: with d = 318.45 and s = 587.88 that makes
        // 1085.25 and 172.50 along the line between the nodes. The centre pull is 0.002 × s times
        // the offset from (800, 600), as for the lone node, where 0.002 × 831.38 = 1.6628. Both
        // moves are worked out from the starting points, so b must not see a's new place.
        const QHash<QString, QPointF> moved = BrainLayout::compute(pair, BrainLayout::defaultCanvas, 1);
        QVERIFY(closeTo(moved.value(u"a"_qs), QPointF(1022.5410050330719, 730.989327728471)));
        QVERIFY(closeTo(moved.value(u"b"_qs), QPointF(1482.5136022827253, 396.9435596733174)));
        // Two nodes sharing an id give one point.
        const Graph twins({{u"x"_qs, Graph::NodeKind::Idee, u"x"_qs, {}, {}, {}},
                           {u"x"_qs, Graph::NodeKind::Idee, u"second"_qs, {}, {}, {}}},
                          {});
        QCOMPARE(BrainLayout::compute(twins, BrainLayout::defaultCanvas, 3).size(), 1);
        // The spacing s comes from the canvas area per node, so a graph without nodes has to
        // return before that division means anything.
        QVERIFY(BrainLayout::compute({}, BrainLayout::defaultCanvas, 5).isEmpty());
    }

    // Points a and b lie outside the 1600 × 1200 canvas, so the fit must follow the points' own
    // bounds. They span 1800 × 1250, and within the 39 inset (922 × 622) the height is the tighter
    // side: 622 / 1250 = 0.498 against 922 / 1800 = 0.512.
    void theViewportHoldsEveryPoint()
    {
        const QHash<QString, QPointF> layout{{u"a"_qs, {-100, 50}}, {u"b"_qs, {1700, 1300}}, {u"c"_qs, {800, 600}}};
        const QRectF view(0, 0, 1000, 700);
        const BrainViewport::Fit fit = BrainViewport::fit(layout, view);
        for (const QPointF& point : layout)
            QVERIFY(view.adjusted(39, 39, -39, -39).contains(fit.map(point)));
    }

    // The clickable reach is wider than the drawn radius: a project of radius 4.5 is hit at
    // distance 10 and missed at 11, and a theme of 10.05 is still hit at 16.
    void aClickHitsTheNearestNodeWithinItsRadius()
    {
        // A theme of three links (radius 10.05), two projects of one link each (4.5) and an idea (4).
        const Graph graph({{u"p"_qs, Graph::NodeKind::Projekt, u"p"_qs, {}, {}, {}},
                           {u"q"_qs, Graph::NodeKind::Projekt, u"q"_qs, {}, {}, {}},
                           {u"t"_qs, Graph::NodeKind::Thema, u"t"_qs, {}, {}, {}},
                           {u"i"_qs, Graph::NodeKind::Idee, u"i"_qs, {}, {}, {}}},
                          {{u"p"_qs, u"t"_qs, Graph::EdgeKind::Thema, 1, {}},
                           {u"q"_qs, u"t"_qs, Graph::EdgeKind::Thema, 1, {}},
                           {u"i"_qs, u"t"_qs, Graph::EdgeKind::Idee, 1, {}}});
        QCOMPARE(BrainViewport::nodeRadius(Graph::NodeKind::Thema, graph.degree(u"t"_qs)), 9 + 0.35 * 3);
        // Radii grow with the degree up to a limit per kind: a theme of 40 links would be 9 + 0.35
        // × 40 = 23 but stops at 16.
        QCOMPARE(BrainViewport::nodeRadius(Graph::NodeKind::Projekt, 20), 8.0);
        QCOMPARE(BrainViewport::nodeRadius(Graph::NodeKind::Thema, 40), 16.0);
        QCOMPARE(BrainViewport::nodeRadius(Graph::NodeKind::Technik, 40), 5.0);
        const QHash<QString, QPointF> layout{
            {u"p"_qs, {0, 0}}, {u"q"_qs, {16, 0}}, {u"t"_qs, {200, 200}}, {u"i"_qs, {400, 400}}};
        const BrainViewport::Fit identity; // scale 1, no shift
        QCOMPARE(BrainViewport::nodeAt(graph, layout, identity, {0, 10}), std::optional(u"p"_qs));
        QVERIFY(!BrainViewport::nodeAt(graph, layout, identity, {0, 11}));
        // Equal distances: the node first in the graph.
        QCOMPARE(BrainViewport::nodeAt(graph, layout, identity, {8, 0}), std::optional(u"p"_qs));
        // The point is 9 from p and 7 from q, both within reach, so the nearer node has to win
        // over the earlier one.
        QCOMPARE(BrainViewport::nodeAt(graph, layout, identity, {9, 0}), std::optional(u"q"_qs));
        QCOMPARE(BrainViewport::nodeAt(graph, layout, identity, {200, 216}), std::optional(u"t"_qs));
        QVERIFY(!BrainViewport::nodeAt(graph, layout, identity, {400, 411}));
        QCOMPARE(BrainViewport::nodeAt(graph, layout, identity, {400, 409}), std::optional(u"i"_qs));
    }

    // Compares a's distance to its linked partner with the distance to the closest of 20 unlinked
    // projects, after the default number of iterations. The random project ids don't disturb this,
    // since seeds come from node ids, which are built from the paths.
    void linkedNodesEndCloserThanUnlinked()
    {
        Graph::ProjectInput a = project(u"a"_qs);
        Graph::ProjectInput b = project(u"b"_qs);
        std::vector<Graph::ProjectInput> projects{a, b};
        for (int i = 0; i < 20; ++i)
            projects.push_back(project(u"loose%1"_qs.arg(i)));
        const Graph graph = Graph::build(projects, {}, {{a.id, b.id}}, noExtras());
        const auto layout = BrainLayout::compute(graph, BrainLayout::defaultCanvas, BrainLayout::defaultIterations);
        const double linked = QLineF(layout.value(u"p:/w/a"_qs), layout.value(u"p:/w/b"_qs)).length();
        double nearestLoose = 1e9;
        for (int i = 0; i < 20; ++i)
            nearestLoose = std::min(
                nearestLoose, QLineF(layout.value(u"p:/w/a"_qs), layout.value(u"p:/w/loose%1"_qs.arg(i))).length());
        QVERIFY2(linked < nearestLoose, qPrintable(u"%1 vs %2"_qs.arg(linked).arg(nearestLoose)));
    }
};

TAVRIN_TEST(BrainGraphTest)
#include "BrainGraphTest.moc"
