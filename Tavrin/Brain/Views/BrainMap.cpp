/*
 * Paints the graph at the positions of a layout and turns mouse input into panning or selection.
 * setBrain lends it both by pointer; toView combines layout, widget size, zoom and pan into the
 * mapping that painting, pointOf and hit testing share, so a click lands on what is drawn. Quiet
 * edges come from a cached image that setBrain, setView, dragging and palette changes throw away,
 * while selection and search only ask for a repaint. A click selects here first and is then
 * announced through clicked.
 */
#include "Tavrin/Brain/Views/BrainMap.h"

#include "Tavrin/Brain/BrainLabels.h"
#include "Tavrin/Brain/BrainViewport.h"
#include "Tavrin/Brain/Views/BrainStyle.h"
#include "Tavrin/Brain/Views/DotStamps.h"
#include "Tavrin/DesignKit/ActionIcon.h"
#include "Tavrin/DesignKit/Color.h"

#include <QHBoxLayout>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tavrin {

namespace {

// The floating panels: padding inside, room outside, corner radius.
constexpr double panelPadding = 8;
constexpr double panelMargin = 12;
constexpr double panelCorner = 10;
constexpr double legendDotSide = 7;
// A press moves this far before it pans instead of selecting.
constexpr double dragStart = 3;
// A technology is drawn as a square of twice this side.
constexpr double technologyHalfSide = 5;

QFont legendFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.85);
    return font;
}

void paintPanel(QPainter& painter, const QRectF& box, const QPalette& palette)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::withOpacity(palette.window().color(), 0.92));
    painter.drawRoundedRect(box, panelCorner, panelCorner);
}

} // namespace

// makeZoomPanel runs inside the initialiser list, before m_edgeLayer and m_dots exist, so it may
// connect handlers that use them but must not call setView itself.
BrainMap::BrainMap(QWidget* parent) : QWidget(parent), m_zoomPanel(makeZoomPanel())
{
    setObjectName(QStringLiteral("brainMap"));
    setMinimumSize(480, 360);
}

QWidget* BrainMap::makeZoomPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("brainZoom"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(int(panelPadding), int(panelPadding), int(panelPadding), int(panelPadding));
    row->setSpacing(4);
    auto* out = new ActionIcon(QStringLiteral("minus.magnifyingglass"), QStringLiteral("Zoom Out"), false, panel);
    auto* fit = new ActionIcon(QStringLiteral("arrow.up.left.and.down.right.magnifyingglass"),
                               QStringLiteral("Fit to View"), false, panel);
    auto* in = new ActionIcon(QStringLiteral("plus.magnifyingglass"), QStringLiteral("Zoom In"), false, panel);
    // Only "Fit to View" shows a tooltip; the other two keep their names for screen readers.
    out->setToolTip(QString());
    in->setToolTip(QString());
    connect(out, &ActionIcon::clicked, this, [this] { setView(BrainViewport::zoomedOut(m_zoom), m_pan); });
    connect(fit, &ActionIcon::clicked, this, [this] { setView(1, {}); });
    connect(in, &ActionIcon::clicked, this, [this] { setView(BrainViewport::zoomedIn(m_zoom), m_pan); });
    row->addWidget(out);
    row->addWidget(fit);
    row->addWidget(in);
    // paintEvent draws the backdrop behind the buttons, so the panel must not fill itself over it.
    panel->setAutoFillBackground(false);
    panel->adjustSize();
    return panel;
}

// Every settled change of zoom or pan goes through here, because the kept edges are in widget
// coordinates and are wrong once the mapping changes.
void BrainMap::setView(double zoom, QPointF pan)
{
    m_zoom = zoom;
    m_pan = pan;
    m_edgeLayer = QImage();
    update();
}

// Dereferences m_layout, so callers check it first. The drag under way is added to the settled
// pan: pan (10, 0) and drag (5, 3) map with (15, 3), the value the release then stores.
BrainViewport::Fit BrainMap::toView() const
{
    return BrainViewport::fit(*m_layout, rect(), m_zoom, m_pan + m_dragPan);
}

void BrainMap::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The kept layer holds the background and the edges in the palette's colours.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        m_edgeLayer = QImage();
}

void BrainMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_zoomPanel->adjustSize();
    // Lower right corner: in a map of 640 by 480 a panel of 100 by 40 goes to (528, 428). The edge
    // layer needs no reset here, as edgeLayer compares its size.
    m_zoomPanel->move(width() - int(panelMargin) - m_zoomPanel->width(),
                      height() - int(panelMargin) - m_zoomPanel->height());
}

// Walks the widths of the entries before index: dot 7, gap 4, label, gap 12. The first dot is
// centred at x 12 + 8 + 3.5 = 23.5; after a label 40 wide the next is at 86.5. paintLegend sizes
// its box with the same steps, so change both together.
QPointF BrainMap::legendDot(int index) const
{
    const QFontMetricsF metrics(legendFont(font()));
    double x = panelMargin + panelPadding;
    const auto entries = BrainStyle::legend();
    for (int at = 0; at < index && at < int(entries.size()); ++at)
        x += legendDotSide + 4 + metrics.horizontalAdvance(entries[std::size_t(at)].label) + 12;
    const double rowHeight = std::max(metrics.height(), legendDotSide);
    return {x + legendDotSide / 2, height() - panelMargin - panelPadding - rowHeight / 2};
}

// Neither pointer is owned, and both must stay valid until the next call. Call it again when the
// data behind the same pointers has changed, too: it drops the cached edges and, through select,
// works out the neighbourhood anew.
void BrainMap::setBrain(const BrainGraph* graph, const QHash<QString, QPointF>* layout)
{
    m_graph = graph;
    m_layout = layout;
    m_edgeLayer = QImage();
    select(m_selected);
}

// Emits nothing, so the page can call it in answer to clicked without a loop. The edge layer
// survives a move from one node to another, because it depends only on whether something is
// selected.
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
    return toView().map(m_layout->value(id));
}

void BrainMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_graph || !m_layout || m_layout->isEmpty())
        painter.fillRect(rect(), palette().base());
    else {
        const BrainViewport::Fit fit = toView();
        const bool focused = m_selected.has_value();
        // The background and the many quiet edges are drawn once into a layer kept until the
        // brain, the size, the view, the palette or the focus changes; a redraw paints the layer
        // and the few edges at the selection.
        QList<QLineF> near;
        // The cheap comparison first: the lookups run for the selection's few edges only.
        for (const BrainGraph::Edge& edge : m_graph->edges) {
            if ((edge.a == m_selected || edge.b == m_selected) && m_near.contains(edge.a) && m_near.contains(edge.b)
                && m_layout->contains(edge.a) && m_layout->contains(edge.b))
                near << QLineF(fit.map(m_layout->value(edge.a)), fit.map(m_layout->value(edge.b)));
        }
        // Paint order is stacking order: quiet edges, the selection's edges, nodes with labels,
        // then the legend and the zoom backdrop on top.
        painter.drawImage(0, 0, edgeLayer(fit, focused));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Color::withOpacity(Color::secondary(palette()), 0.8), 1.6));
        painter.drawLines(near);
        // Smoothing thousands of dots costs more than a frame; at that density nobody sees it.
        painter.setRenderHint(QPainter::Antialiasing, m_graph->nodes.size() <= 1000);
        for (const BrainGraph::Node& node : m_graph->nodes) {
            // A node the layout does not place is skipped, as are edges that touch one.
            if (const auto at = m_layout->constFind(node.id); at != m_layout->cend())
                paintNode(painter, node, fit.map(*at), focused);
        }
        painter.setRenderHint(QPainter::Antialiasing);
    }
    paintLegend(painter);
    paintPanel(painter, QRectF(m_zoomPanel->geometry()), palette());
}

// Only size and focus are compared here; whatever else the layer depends on must clear m_edgeLayer
// when it changes. The reference is to the cached image itself, so draw it before anything resets
// it.
const QImage& BrainMap::edgeLayer(const BrainViewport::Fit& toView, bool focused) const
{
    if (m_edgeLayer.size() == size() && m_edgeLayerFocused == focused && !m_edgeLayer.isNull())
        return m_edgeLayer;
    // An opaque background makes an opaque layer, which is copied, not blended.
    const QBrush background = palette().base();
    m_edgeLayer = QImage(size(), background.isOpaque() ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    m_edgeLayer.fill(Qt::transparent);
    m_edgeLayerFocused = focused;
    QList<QLineF> lines;
    lines.reserve(qsizetype(m_graph->edges.size()));
    for (const BrainGraph::Edge& edge : m_graph->edges) {
        if (m_layout->contains(edge.a) && m_layout->contains(edge.b))
            lines << QLineF(toView.map(m_layout->value(edge.a)), toView.map(m_layout->value(edge.b)));
    }
    QPainter painter(&m_edgeLayer);
    painter.fillRect(m_edgeLayer.rect(), background);
    // Opaque and thin: a translucent or smoothed pen sends every pixel of every line through
    // blending.
    const QColor base = palette().base().color();
    const QColor edgeColor(120, 120, 140);
    const double strength = focused ? 0.12 : 0.43;
    // Mixes the edge colour into the background in advance instead of using alpha. On a white
    // base, red becomes 120 * 0.43 + 255 * 0.57, cut to 196, and 238 with a selection, where the
    // edges almost fade out.
    const auto mix = [strength](int a, int b) { return int(a * strength + b * (1 - strength)); };
    painter.setPen(QPen(QColor(mix(edgeColor.red(), base.red()), mix(edgeColor.green(), base.green()),
                               mix(edgeColor.blue(), base.blue())),
                        0));
    painter.drawLines(lines);
    return m_edgeLayer;
}

void BrainMap::paintNode(QPainter& painter, const BrainGraph::Node& node, const QPointF& at, bool focused)
{
    const bool matching = !m_search.isEmpty() && node.title.contains(m_search, Qt::CaseInsensitive);
    // Selection and search dim independently: a neighbour of the selected node still goes faint
    // when its title misses the search.
    const bool faint = (focused && !m_near.contains(node.id)) || (!m_search.isEmpty() && !matching);
    const bool selected = node.id == m_selected;
    const double radius = BrainViewport::nodeRadius(node.kind, m_graph->degree(node.id));
    QColor fill = BrainStyle::color(node);
    fill.setAlphaF(faint ? 0.12f : 0.9f);
    const bool square = node.kind == BrainGraph::NodeKind::Technik;
    // Stamped where the dots are not smoothed; the ring then goes round the stamp's centre.
    const bool stamped = DotStamps::usable(painter);
    const QPointF centre = stamped ? DotStamps::snapped(painter, at) : at;
    if (stamped)
        m_dots.draw(painter, square ? DotStamps::Shape::RoundedSquare : DotStamps::Shape::Disc,
                    square ? technologyHalfSide : radius, fill, centre);
    else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        if (square)
            painter.drawRoundedRect(QRectF(at - QPointF(technologyHalfSide, technologyHalfSide),
                                           QSizeF(2 * technologyHalfSide, 2 * technologyHalfSide)),
                                    3, 3);
        else
            painter.drawEllipse(at, radius, radius);
    }
    // Selected wins when a node is both, so a node has one ring at most.
    if (selected || matching) {
        painter.setBrush(Qt::NoBrush);
        if (selected) {
            painter.setPen(QPen(palette().highlight().color(), 1));
            painter.drawEllipse(centre, radius + 2, radius + 2);
        } else {
            painter.setPen(QPen(Color::withOpacity(palette().text().color(), 0.7), 1));
            painter.drawEllipse(centre, radius + 1.5, radius + 1.5);
        }
    }
    const BrainLabels::Standing standing{faint, selected, matching, m_near.contains(node.id)};
    if (!BrainLabels::shown(node.kind, standing, m_zoom, qsizetype(m_graph->nodes.size())))
        return;
    const QString label = BrainLabels::text(node.title);
    QColor ink = node.kind == BrainGraph::NodeKind::Projekt
        ? (selected || matching ? palette().text().color() : Color::secondary(palette()))
        : BrainStyle::color(node);
    painter.setPen(ink);
    QFont font = painter.font();
    // Set for each node, since the font stays on the painter and a theme's DemiBold would carry
    // over to the next label.
    font.setWeight(node.kind == BrainGraph::NodeKind::Thema ? QFont::DemiBold : QFont::Normal);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(label);
    // The point is the left end of the baseline. With radius 6, ascent 12 and width 50, the text
    // starts 25 left of the node and 6 + 8 + 6 = 20 below its centre.
    painter.drawText(QPointF(at.x() - width / 2, at.y() + radius + 8 + metrics.ascent() / 2), label);
}

void BrainMap::paintLegend(QPainter& painter) const
{
    const QFont font = legendFont(painter.font());
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const auto entries = BrainStyle::legend();
    double width = 0;
    for (const BrainStyle::LegendEntry& entry : entries)
        width += legendDotSide + 4 + metrics.horizontalAdvance(entry.label) + 12;
    // The last entry has no gap after it: labels of 40 and 60 give 63 + 83 - 12 = 134, and a box
    // 150 wide with the padding.
    width -= 12;
    const double rowHeight = std::max(metrics.height(), legendDotSide);
    const QRectF box(panelMargin, height() - panelMargin - rowHeight - 2 * panelPadding, width + 2 * panelPadding,
                     rowHeight + 2 * panelPadding);
    paintPanel(painter, box, palette());
    for (int at = 0; at < int(entries.size()); ++at) {
        const QPointF dot = legendDot(at);
        painter.setPen(Qt::NoPen);
        painter.setBrush(entries[std::size_t(at)].color);
        painter.drawEllipse(dot, legendDotSide / 2, legendDotSide / 2);
        painter.setPen(Color::secondary(palette()));
        painter.drawText(QPointF(dot.x() + legendDotSide / 2 + 4, dot.y() + metrics.ascent() / 2 - 1),
                         entries[std::size_t(at)].label);
    }
}

void BrainMap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressedAt = event->position();
}

void BrainMap::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAt)
        return;
    const QPointF moved = event->position() - *m_pressedAt;
    // Below 3 pixels the press still counts as a click: a move of (2, 2) is 2.83 long and ignored,
    // (3, 0) starts the pan. Once started, coming back near the press keeps panning.
    if (!m_dragging && QLineF(QPointF(), moved).length() < dragStart)
        return;
    m_dragging = true;
    // Measured from the press, not from the last event, so it replaces the former offset instead
    // of adding to it.
    m_dragPan = moved;
    m_edgeLayer = QImage();
    update();
}

void BrainMap::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedAt.reset();
    if (m_dragging) {
        m_dragging = false;
        const QPointF moved = m_dragPan;
        // Cleared before the pan takes it over, as toView adds both and the map would otherwise
        // jump by the distance again.
        m_dragPan = {};
        setView(m_zoom, m_pan + moved);
        return;
    }
    if (!m_layout)
        return;
    if (!m_graph)
        return;
    const std::optional<QString> hit = BrainViewport::nodeAt(*m_graph, *m_layout, toView(), event->position());
    select(hit);
    Q_EMIT clicked(hit);
}

} // namespace tavrin
