/*
 * Compares the brain map's own drawing, pixel by pixel, with the same picture painted from
 * scratch. makeScene() gives a large graph that is the same on each run, rendered() takes what the
 * map draws, and plainPicture() paints what is meant from the scene, selection and search. Each
 * row of the table holds one change: the map is rendered once before it, so that it has something
 * to keep, and again after it. The map is given pointers to the scene's graph and layout, so the
 * scene must outlive the map and stay at its address.
 */
#include "Tavrin/Brain/Views/BrainMap.h"
#include "Tavrin/Brain/BrainLabels.h"
#include "Tavrin/Brain/BrainViewport.h"
#include "Tavrin/Brain/Views/BrainStyle.h"
#include "Tavrin/DesignKit/ActionIcon.h"
#include "Tavrin/DesignKit/Color.h"
#include "tests/support/TestRegistry.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <functional>

using namespace tavrin;

namespace {

// The map at its smallest size, over points off the whole pixels, as laid-out points are.
const QSize mapSize(480, 360);
// 41 by 29 makes 1189 nodes, numbered 0 to 1188. The fixed indices used further down, up to 600,
// have to stay below that.
constexpr int columns = 41;
constexpr int rows = 29;
// The legend and the zoom buttons lie below this line; the scene is compared above it.
constexpr int comparedHeight = 300;

// BrainMap::setBrain() takes the addresses of both members, so a Scene in use must not be moved or
// destroyed before the map.
struct Scene {
    BrainGraph graph;
    QHash<QString, QPointF> layout;
};

// More nodes than the map smooths, near a grid ten units apart, of every kind and verdict, with
// edges between pseudo-random pairs.
Scene makeScene(const QString& titlePrefix)
{
    Scene scene;
    std::vector<BrainGraph::Node> nodes;
    const std::array<std::optional<PortfolioDecision::Verdict>, 5> verdicts{
        std::nullopt, PortfolioDecision::Verdict::Weiter, PortfolioDecision::Verdict::Park,
        PortfolioDecision::Verdict::Stopp, PortfolioDecision::Verdict::Merge};
    // The kind changes with every node and the verdict with every fourth, so 20 nodes in a row
    // cover all pairs. Node 7 has kind 3 and verdict 7 / 4 % 5 = 1, Weiter.
    for (int i = 0; i < columns * rows; ++i) {
        const QString id = QStringLiteral("n%1").arg(i);
        nodes.push_back({id, BrainGraph::NodeKind(i % 4), titlePrefix + QString::number(i), std::nullopt,
                         verdicts[std::size_t(i / 4 % 5)], std::nullopt});
        // The offsets stay below one unit, so the grid keeps its order while the points miss whole
        // numbers. Node 42 is in column 1, row 1 and lands at (10.54, 10.62).
        scene.layout.insert(
            id, QPointF((i % columns) * 10.0 + (i * 37 % 100) / 100.0, (i / columns) * 10.0 + (i * 61 % 100) / 100.0));
    }
    std::vector<BrainGraph::Edge> edges;
    quint64 h = 11;
    for (int i = 0; i < 2500; ++i) {
        // Unsigned arithmetic wraps by definition and the start value is fixed, so each run gets
        // the same edges and a failure can be repeated.
        h = h * 6364136223846793005ULL + 1442695040888963407ULL;
        // The two ends use different bits of the same number. Nothing keeps them apart, so a pair
        // may repeat or join a node to itself.
        const QString a = nodes[std::size_t((h >> 33) % nodes.size())].id;
        const QString b = nodes[std::size_t((h >> 13) % nodes.size())].id;
        // The order is that of strings, not numbers: for nodes 9 and 10 the first end is "n10".
        edges.push_back({std::min(a, b), std::max(a, b), BrainGraph::EdgeKind::Technik, 1.0f, std::nullopt});
    }
    // The first node gets a few neighbours for sure, so that its neighbourhood stands out.
    for (const int other : {1, 42, 200, 600})
        edges.push_back({nodes[0].id, nodes[std::size_t(other)].id, BrainGraph::EdgeKind::Thema, 1.0f, std::nullopt});
    // The moves come last because both loops above still read ids out of nodes.
    scene.graph = BrainGraph(std::move(nodes), std::move(edges));
    return scene;
}

int mixed(int a, int b, double strength)
{
    // strength is the share of a, and the fraction is cut off. 120 over a base of 255 gives 196 at
    // 0.43 and 238 at 0.12, so edges fade towards the background while a node is selected.
    return int(a * strength + b * (1 - strength));
}

// The picture the map means, by plain painter calls on every edge and dot, nothing kept. With
// more nodes than it smooths, the map centres each dot and its ring on the whole pixel nearest
// to the node's point.
QImage plainPicture(const BrainMap& map, const Scene& scene, const std::optional<QString>& selected,
                    const QString& search)
{
    QImage image(mapSize, QImage::Format_ARGB32_Premultiplied);
    // Palette, font and zoom are read from the map, so those changes need no parameter here.
    // Selection and search come from the caller, so a map that kept an old one would show a
    // difference.
    const QPalette& palette = map.palette();
    // Only the zoom goes into the fit. A map that has been dragged would not match this picture.
    const BrainViewport::Fit fit = BrainViewport::fit(scene.layout, QRectF(QPointF(), mapSize), map.zoom());
    const auto at = [&](const QString& id) { return fit.map(scene.layout.value(id)); };
    const QSet<QString> near = selected ? scene.graph.neighbourhood(*selected, 1) : QSet<QString>{};
    QPainter painter(&image);
    painter.setFont(map.font());
    // A new QImage holds undefined pixels, so the whole area has to be painted first.
    painter.fillRect(image.rect(), palette.base());
    const QColor base = palette.base().color();
    const double strength = selected ? 0.12 : 0.43;
    painter.setPen(QPen(
        QColor(mixed(120, base.red(), strength), mixed(120, base.green(), strength), mixed(140, base.blue(), strength)),
        0));
    for (const BrainGraph::Edge& edge : scene.graph.edges)
        painter.drawLine(at(edge.a), at(edge.b));
    // Only the selected node's edges are smoothed. They lie over the plain edges and under the
    // dots, and smoothing is off again before the first dot.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Color::withOpacity(Color::secondary(palette), 0.8), 1.6));
    for (const BrainGraph::Edge& edge : scene.graph.edges)
        if (selected && (edge.a == *selected || edge.b == *selected))
            painter.drawLine(at(edge.a), at(edge.b));
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const BrainGraph::Node& node : scene.graph.nodes) {
        const QPointF point = at(node.id);
        // Only the dot and its ring use the rounded point; the label below is centred on the exact
        // one. For x = 103.6 the dot is at 104 and the label at 103.6.
        const QPointF dot(std::round(point.x()), std::round(point.y()));
        // Every title contains the empty string, so without the first condition no search would
        // mean that all nodes match.
        const bool matching = !search.isEmpty() && node.title.contains(search, Qt::CaseInsensitive);
        const bool faint = (selected && !near.contains(node.id)) || (!search.isEmpty() && !matching);
        const bool isSelected = node.id == selected;
        const double radius = BrainViewport::nodeRadius(node.kind, scene.graph.degree(node.id));
        QColor fill = BrainStyle::color(node);
        fill.setAlphaF(faint ? 0.12f : 0.9f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        if (node.kind == BrainGraph::NodeKind::Technik)
            painter.drawRoundedRect(QRectF(dot - QPointF(5, 5), QSizeF(10, 10)), 3, 3);
        else
            painter.drawEllipse(dot, radius, radius);
        painter.setBrush(Qt::NoBrush);
        // A node gets one ring at most, and selection wins over a match.
        if (isSelected) {
            painter.setPen(QPen(palette.highlight().color(), 1));
            painter.drawEllipse(dot, radius + 2, radius + 2);
        } else if (matching) {
            painter.setPen(QPen(Color::withOpacity(palette.text().color(), 0.7), 1));
            painter.drawEllipse(dot, radius + 1.5, radius + 1.5);
        }
        const BrainLabels::Standing standing{faint, isSelected, matching, near.contains(node.id)};
        // Dot and label are drawn node by node, so a later dot may cover an earlier label. Drawing
        // all labels at the end would give another picture.
        if (!BrainLabels::shown(node.kind, standing, map.zoom(), qsizetype(scene.graph.nodes.size())))
            continue;
        const QString label = BrainLabels::text(node.title);
        painter.setPen(node.kind == BrainGraph::NodeKind::Projekt
                           ? (isSelected || matching ? palette.text().color() : Color::secondary(palette))
                           : BrainStyle::color(node));
        QFont font = map.font();
        font.setWeight(node.kind == BrainGraph::NodeKind::Thema ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        // The baseline is set so that the middle of the ascent lies 8 below the dot's edge: with
        // radius 6 and ascent 10 it is 6 + 8 + 5 = 19 below the point.
        painter.drawText(
            QPointF(point.x() - metrics.horizontalAdvance(label) / 2, point.y() + radius + 8 + metrics.ascent() / 2),
            label);
    }
    return image;
}

QImage rendered(BrainMap& map)
{
    QImage image(mapSize, QImage::Format_ARGB32_Premultiplied);
    // Black stands out against the light base wherever the map leaves a pixel unpainted.
    image.fill(Qt::black);
    map.render(&image);
    return image;
}

// Pixels above the legend whose channels differ by more than blending's rounding (a kept dot
// blended and the same dot filled directly round differently by a unit or two).
int differingPixels(const QImage& drawn, const QImage& meant)
{
    int differing = 0;
    for (int y = 0; y < comparedHeight; ++y) {
        for (int x = 0; x < mapSize.width(); ++x) {
            const QRgb a = drawn.pixel(x, y);
            const QRgb b = meant.pixel(x, y);
            // A difference of 2 in a channel passes and 3 counts. A pixel counts once however many
            // channels differ, and alpha is not compared.
            if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2
                || std::abs(qBlue(a) - qBlue(b)) > 2)
                ++differing;
        }
    }
    return differing;
}

ActionIcon* zoomButton(BrainMap& map, const QString& name)
{
    for (auto* icon : map.findChildren<ActionIcon*>())
        if (icon->accessibleName() == name)
            return icon;
    return nullptr;
}

} // namespace

class BrainMapTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawsThePlainPicture_data();
    void drawsThePlainPicture();
};

using Change = std::function<void(BrainMap&, Scene&, std::optional<QString>&, QString&)>;
// A row carries an action instead of values. It changes the map and records the same change in
// scene, selected and search, so that plainPicture() paints the new state.
Q_DECLARE_METATYPE(Change)

void BrainMapTest::drawsThePlainPicture_data()
{
    QTest::addColumn<Change>("change");
    // The inner function copies the id, because it runs long after this one has returned.
    const auto select = [](const QString& id) {
        return [id](BrainMap& map, Scene&, std::optional<QString>& selected, QString&) {
            selected = id;
            map.select(id);
        };
    };
    QTest::newRow("as first drawn") << Change([](BrainMap&, Scene&, std::optional<QString>&, QString&) {});
    QTest::newRow("another node selected") << Change(select(QStringLiteral("n600")));
    QTest::newRow("selection cleared") << Change([](BrainMap& map, Scene&, std::optional<QString>& selected, QString&) {
        selected.reset();
        map.select(std::nullopt);
    });
    // QVERIFY and QCOMPARE leave only this function when they fail; drawsThePlainPicture() asks
    // for the failure afterwards.
    QTest::newRow("zoomed in") << Change([](BrainMap& map, Scene&, std::optional<QString>&, QString&) {
        ActionIcon* in = zoomButton(map, QStringLiteral("Zoom In"));
        QVERIFY(in);
        in->click();
        QCOMPARE(map.zoom(), BrainViewport::zoomStep);
    });
    QTest::newRow("searched") << Change([](BrainMap& map, Scene&, std::optional<QString>& selected, QString& search) {
        selected.reset();
        map.select(std::nullopt);
        search = QStringLiteral("7");
        map.setSearch(search);
    });
    // The new scene takes the old one's place, so setBrain() gets the same two addresses as
    // before. Ids, points and edges are equal as well; the titles alone tell the map that its
    // labels are out of date.
    QTest::newRow("titles changed") << Change([](BrainMap& map, Scene& scene, std::optional<QString>&, QString&) {
        scene = makeScene(QStringLiteral("renamed "));
        map.setBrain(&scene.graph, &scene.layout);
    });
    QTest::newRow("palette changed") << Change([](BrainMap& map, Scene&, std::optional<QString>&, QString&) {
        QPalette dark = map.palette();
        dark.setColor(QPalette::Base, QColor(30, 30, 34));
        dark.setColor(QPalette::Text, QColor(235, 235, 240));
        dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
        map.setPalette(dark);
    });
}

// What the map draws after a change matches the picture drawn afresh by hand, so nothing it keeps
// between frames (edge layer, stamped dots) outlives what it was made of.
void BrainMapTest::drawsThePlainPicture()
{
    QFETCH(Change, change);
    // Declared before the map and so destroyed after it, as the map holds pointers into it.
    Scene scene = makeScene(QStringLiteral("node "));
    BrainMap map;
    map.resize(mapSize);
    map.setBrain(&scene.graph, &scene.layout);
    std::optional<QString> selected = QStringLiteral("n0");
    QString search;
    map.select(selected);
    // This rendering lets the map fill what it keeps. Without it the second one would start fresh
    // and could not show anything stale.
    const QImage first = rendered(map);
    QCOMPARE(differingPixels(first, plainPicture(map, scene, selected, search)), 0);
    change(map, scene, selected, search);
    if (QTest::currentTestFailed())
        return;
    // Painted after the change, since zoom and palette are read from the map at this moment.
    const QImage meant = plainPicture(map, scene, selected, search);
    const QImage drawn = rendered(map);
    // The literal makes this a comparison of text, not of pointers. The threshold keeps a row from
    // passing because its change had no visible effect.
    if (QTest::currentDataTag() != QByteArrayLiteral("as first drawn"))
        QVERIFY2(differingPixels(first, meant) > 100, "the change must show in the picture");
    QCOMPARE(differingPixels(drawn, meant), 0);
}

TAVRIN_TEST(BrainMapTest)
#include "BrainMapTest.moc"
