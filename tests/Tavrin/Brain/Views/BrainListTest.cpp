/*
 * Checks the rows of the node list, the colours and status words, the group headings and the
 * inspector panel, with no store or page behind them. The graph always comes from fixture(), and
 * the expected orders and counts rest on its edges, so a node or edge changed there moves several
 * expected lists at once. Table-driven checks come in pairs: a _data slot fills the rows and the
 * slot of the same name runs once per row. The inspector is read through the object names of its
 * widgets, and its signals are caught with spies.
 */
#include "Tavrin/Brain/Views/BrainInspector.h"
#include "Tavrin/Brain/Views/BrainListRow.h"
#include "Tavrin/Brain/Views/BrainStyle.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using Graph = BrainGraph;
using Kind = BrainGraph::NodeKind;
using EdgeKind = BrainGraph::EdgeKind;
using Verdict = PortfolioDecision::Verdict;

// The macro specialises a Qt template, so it stands outside every namespace. It lets both enums be
// column types in the tables below.
Q_DECLARE_METATYPE(BrainGraph::NodeKind)
Q_DECLARE_METATYPE(BrainGraph::EdgeKind)

namespace {

// Verdict and project default to none. A project left without a verdict counts as undecided, and a
// node without a project id gets no open button in the inspector.
Graph::Node node(const QString& id, Kind kind, const QString& title, std::optional<Verdict> verdict = std::nullopt,
                 std::optional<QUuid> project = std::nullopt)
{
    return {id, kind, title, std::nullopt, verdict, project};
}

Graph::Edge edge(const QString& a, const QString& b, EdgeKind kind)
{
    // The smaller id goes first, so a link has one form whichever way round it is written:
    // edge("t:qt", "p:hub") and edge("p:hub", "t:qt") both give a = p:hub.
    return a < b ? Graph::Edge{a, b, kind, 1.0f, std::nullopt} : Graph::Edge{b, a, kind, 1.0f, std::nullopt};
}

// A hub project linked to five nodes of every other kind, a theme, two lone nodes.
Graph fixture()
{
    // Project ids are new on each call, so a check must take the id from the graph it holds, not
    // from a second fixture().
    const QUuid hubId = QUuid::createUuid();
    std::vector<Graph::Node> nodes{node(u"p:hub"_qs, Kind::Projekt, u"hub"_qs, Verdict::Weiter, hubId),
                                   node(u"p:mate"_qs, Kind::Projekt, u"mate"_qs, std::nullopt, QUuid::createUuid()),
                                   node(u"p:next"_qs, Kind::Projekt, u"next"_qs, Verdict::Merge, QUuid::createUuid()),
                                   node(u"th:maps"_qs, Kind::Thema, u"maps"_qs),
                                   node(u"t:qt"_qs, Kind::Technik, u"qt"_qs),
                                   node(u"i:idea"_qs, Kind::Idee, u"idea"_qs),
                                   node(u"p:lone"_qs, Kind::Projekt, u"alone"_qs),
                                   node(u"t:zig"_qs, Kind::Technik, u"Zig"_qs)};
    // Degrees from these six edges: hub 5, maps 2 (hub, mate), mate 2 (maps, hub), and next, qt
    // and idea 1 each. alone and Zig are in no edge.
    std::vector<Graph::Edge> edges{
        edge(u"p:hub"_qs, u"th:maps"_qs, EdgeKind::Thema),   edge(u"p:mate"_qs, u"th:maps"_qs, EdgeKind::Thema),
        edge(u"p:hub"_qs, u"p:mate"_qs, EdgeKind::Resonanz), edge(u"p:hub"_qs, u"p:next"_qs, EdgeKind::Merge),
        edge(u"p:hub"_qs, u"t:qt"_qs, EdgeKind::Technik),    edge(u"i:idea"_qs, u"p:hub"_qs, EdgeKind::Idee)};
    return Graph(std::move(nodes), std::move(edges));
}

const Graph::Node& nodeOf(const Graph& graph, const QString& id)
{
    // The result is dereferenced unchecked, so the id must be in the graph. The reference points
    // into graph.nodes, which is why callers keep the graph in a local for as long as they use the
    // node.
    return *std::find_if(graph.nodes.begin(), graph.nodes.end(), [&](const Graph::Node& n) { return n.id == id; });
}

QStringList texts(const QWidget& panel, const QString& name)
{
    // findChildren searches the whole tree below the panel. A null name matches labels of any
    // name, which the check for "No links." relies on.
    QStringList found;
    for (const QLabel* label : panel.findChildren<QLabel*>(name))
        found << label->text();
    return found;
}

} // namespace

class BrainListTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsComeMostLinkedFirstThenByTitle()
    {
        const std::vector<BrainListRow> rows = BrainListRow::of(fixture(), {});
        QStringList order;
        for (const BrainListRow& row : rows)
            order << row.title;
        // hub 5 links; maps and mate 2; then one link each by title; Zig before alone: capitals first.
        QCOMPARE(
            order,
            (QStringList{u"hub"_qs, u"maps"_qs, u"mate"_qs, u"idea"_qs, u"next"_qs, u"qt"_qs, u"Zig"_qs, u"alone"_qs}));
        const BrainListRow& hub = rows[0];
        QCOMPARE(hub.kind, u"Project"_qs);
        QCOMPARE(hub.status, u"Continue"_qs);
        QCOMPARE(hub.degree, qsizetype(5));
        QCOMPARE(hub.neighbours.split(u", "_qs).size(), 4); // five links, four named
        // In the list a theme's status is a dash, as its kind has a column of its own;
        // BrainStyle::status() gives "Theme" for such a node.
        QCOMPARE(rows[1].status, u"—"_qs);
        QCOMPARE(rows[1].kind, u"Theme"_qs);
        // The last row is alone: no edges, so degree 0 and no neighbour text, and a project
        // without a verdict, so Undecided instead of a dash.
        QCOMPARE(rows.back().degree, qsizetype(0));
        QCOMPARE(rows.back().neighbours, QString());
        QCOMPARE(rows.back().status, u"Undecided"_qs);
    }

    void theSearchFiltersTheRows_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("empty: all") << QString() << QStringList{u"hub"_qs,  u"maps"_qs, u"mate"_qs, u"idea"_qs,
                                                                u"next"_qs, u"qt"_qs,   u"Zig"_qs,  u"alone"_qs};
        QTest::newRow("ignoring case") << u"ZI"_qs << QStringList{u"Zig"_qs};
        // The blanks are trimmed before matching, and only titles count: hub has maps or mate
        // among its named neighbours and still stays out.
        QTest::newRow("blanks around") << u" \tma "_qs << QStringList{u"maps"_qs, u"mate"_qs};
        // Blanks differ from an empty search. Trimming first and then asking whether anything is
        // left would let all eight rows through and fail here.
        QTest::newRow("blanks only take nothing") << u"  "_qs << QStringList{};
        QTest::newRow("no match") << u"rust"_qs << QStringList{};
    }

    void theSearchFiltersTheRows()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, titles);
        QStringList found;
        for (const BrainListRow& row : BrainListRow::of(fixture(), search))
            found << row.title;
        QCOMPARE(found, titles);
    }

    void styleGivesColourAndStatus_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("verdict"); // -1: none
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("status");
        QTest::newRow("theme") << Kind::Thema << -1 << QColor(0x0a, 0x84, 0xff) << u"Theme"_qs;
        QTest::newRow("technology") << Kind::Technik << -1 << QColor(0x30, 0xb0, 0xc7) << u"Technology"_qs;
        QTest::newRow("idea") << Kind::Idee << -1 << QColor(0xff, 0xcc, 0x00) << u"Idea"_qs;
        QTest::newRow("continue") << Kind::Projekt << int(Verdict::Weiter) << QColor(0x34, 0xc7, 0x59)
                                  << u"Continue"_qs;
        QTest::newRow("park") << Kind::Projekt << int(Verdict::Park) << QColor(0xff, 0x95, 0x00) << u"Park"_qs;
        QTest::newRow("stop") << Kind::Projekt << int(Verdict::Stopp) << QColor(0xff, 0x3b, 0x30) << u"Stop"_qs;
        QTest::newRow("merge") << Kind::Projekt << int(Verdict::Merge) << QColor(0xaf, 0x52, 0xde) << u"Merge"_qs;
        // No verdict has a colour of its own only for projects; the three kinds above take theirs
        // from the kind.
        QTest::newRow("undecided") << Kind::Projekt << -1 << QColor(0x8e, 0x8e, 0x93) << u"Undecided"_qs;
    }

    void styleGivesColourAndStatus()
    {
        QFETCH(Kind, kind);
        QFETCH(int, verdict);
        QFETCH(QColor, color);
        QFETCH(QString, status);
        // The table carries the verdict as an int because "none" needs a value too: -1 becomes
        // nullopt, and any other number is cast back to the enum.
        const Graph::Node styled = node(u"x"_qs, kind, u"x"_qs,
                                        verdict < 0 ? std::nullopt : std::optional(Verdict(verdict)));
        QCOMPARE(BrainStyle::color(styled), color);
        QCOMPARE(BrainStyle::status(styled), status);
    }

    void headingsNameTheGroups_data()
    {
        QTest::addColumn<EdgeKind>("edge");
        QTest::addColumn<Kind>("inspected");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("heading");
        // The wording depends on both the edge kind and the inspected node. A Thema edge seen from
        // the theme counts projects, while seen from a project it is headed "Themes" and the count
        // is not shown.
        QTest::newRow("theme of a theme, no singular")
            << EdgeKind::Thema << Kind::Thema << 1 << u"1 projects in this theme"_qs;
        QTest::newRow("themes of a project") << EdgeKind::Thema << Kind::Projekt << 2 << u"Themes"_qs;
        QTest::newRow("technology of a technology")
            << EdgeKind::Technik << Kind::Technik << 3 << u"3 projects use this"_qs;
        QTest::newRow("technology of a project") << EdgeKind::Technik << Kind::Projekt << 3 << u"Technology"_qs;
        QTest::newRow("resonance") << EdgeKind::Resonanz << Kind::Projekt << 1 << u"Overlaps with"_qs;
        QTest::newRow("merge") << EdgeKind::Merge << Kind::Projekt << 1 << u"Merge with"_qs;
        QTest::newRow("ideas of an idea") << EdgeKind::Idee << Kind::Idee << 2 << u"Fits"_qs;
        QTest::newRow("ideas of a project") << EdgeKind::Idee << Kind::Projekt << 2 << u"Related ideas"_qs;
        // Four digits show that the number is written without a thousands separator, so it must
        // not pass through formatting that groups digits.
        QTest::newRow("a large count without grouping")
            << EdgeKind::Technik << Kind::Technik << 1200 << u"1200 projects use this"_qs;
    }

    void headingsNameTheGroups()
    {
        // This local hides the helper function edge() for the rest of the slot.
        QFETCH(EdgeKind, edge);
        QFETCH(Kind, inspected);
        QFETCH(int, count);
        QFETCH(QString, heading);
        QCOMPARE(BrainInspector::heading(edge, inspected, count), heading);
    }

    void theInspectorGroupsTheLinksInFixedOrder()
    {
        const Graph graph = fixture();
        BrainInspector inspector;
        const Graph::Node& hub = nodeOf(graph, u"p:hub"_qs);
        inspector.inspect(graph, hub);
        QWidget* panel = inspector.widget();
        QCOMPARE(texts(*panel, u"brainInspectorTitle"_qs), QStringList{u"hub"_qs});
        QCOMPARE(texts(*panel, u"brainInspectorStatus"_qs), QStringList{u"Continue"_qs});
        // Each of the hub's five links is of a different edge kind, so every group appears once,
        // with one link in it.
        QCOMPARE(
            texts(*panel, u"brainInspectorHeading"_qs),
            (QStringList{u"Themes"_qs, u"Overlaps with"_qs, u"Merge with"_qs, u"Technology"_qs, u"Related ideas"_qs}));
        QCOMPARE(inspector.width(), BrainInspector::panelWidth);

        // The spy has to exist before the click, since it records only what is emitted after it is
        // connected.
        QSignalSpy opened(&inspector, &BrainInspector::openProject);
        auto* open = panel->findChild<QPushButton*>(u"brainOpenProject"_qs);
        QVERIFY(open);
        open->click();
        QCOMPARE(opened.size(), 1);
        // at(0).at(0) is the first argument of the first signal. The hub was given a project id in
        // fixture(), so the optional holds a value.
        QCOMPARE(opened.at(0).at(0).value<QUuid>(), *hub.projectId);

        QSignalSpy selected(&inspector, &BrainInspector::nodeSelected);
        const QList<QToolButton*> links = panel->findChildren<QToolButton*>(u"brainInspectorLink"_qs);
        QCOMPARE(links.size(), 5);
        // The button shows the title, "qt", while the signal carries the node id, "t:qt"; the
        // check covers that step from one to the other.
        const auto qt = std::find_if(links.begin(), links.end(), [](QToolButton* b) { return b->text() == u"qt"_qs; });
        QVERIFY(qt != links.end());
        (*qt)->click();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(0).toString(), u"t:qt"_qs);
    }

    void aNodeWithoutLinksOrProject()
    {
        const Graph graph = fixture();
        BrainInspector inspector;
        inspector.inspect(graph, nodeOf(graph, u"t:zig"_qs));
        QWidget* panel = inspector.widget();
        QCOMPARE(texts(*panel, u"brainInspectorStatus"_qs), QStringList{u"Technology"_qs});
        QVERIFY(texts(*panel, QString()).contains(u"No links."_qs));
        QVERIFY(texts(*panel, u"brainInspectorHeading"_qs).isEmpty());
        QVERIFY(!panel->findChild<QPushButton*>(u"brainOpenProject"_qs));
        // The theme's own heading counts its projects.
        inspector.inspect(graph, nodeOf(graph, u"th:maps"_qs));
        // The panel is asked for again, so the check holds whether or not inspect() puts a new
        // widget in place of the old one. The two projects are hub and mate.
        QCOMPARE(texts(*inspector.widget(), u"brainInspectorHeading"_qs), QStringList{u"2 projects in this theme"_qs});
    }
};

TAVRIN_TEST(BrainListTest)
#include "BrainListTest.moc"
