/*
 * Draws a layered diagram from two lists and reports how tall it needs to be. chipSizes() measures
 * the modules, and bands() wraps them into rows and passes the heights to ArchDiagramLayout.
 * heightForWidth() and paintEvent() both start from bands(), so the height asked for matches what
 * is painted at that width. Fonts and bands are worked out anew on each call, so there is no
 * cached measure to invalidate.
 */
#include "Tavrin/Projects/Views/ArchDiagramCanvas.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FlowArrangement.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Shapes.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

namespace {

constexpr double chipSpacing = 4;
constexpr double chipPaddingX = 6;
constexpr double chipPaddingY = 2;

// Width left for chips inside a band's padding; a widget narrower than both paddings gives 0, not
// a negative width.
double innerWidth(double width)
{
    return std::max(width - 2 * ArchDiagramLayout::bandPadding, 0.0);
}

} // namespace

ArchDiagramCanvas::ArchDiagramCanvas(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    ScaleFollower::follow(this, [this] { updateGeometry(); });
}

void ArchDiagramCanvas::setDiagram(std::vector<ArchLayer> layers, std::vector<ArchEdge> edges, const QColor& accent)
{
    m_layers = std::move(layers);
    m_edges = std::move(edges);
    m_accent = accent;
    // New lists can change the height even at the same width, so the parent layout has to ask
    // again; update() alone would repaint into the old height.
    updateGeometry();
    update();
}

QFont ArchDiagramCanvas::labelFont() const
{
    QFont font = bfont(this, TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont ArchDiagramCanvas::chipFont() const
{
    return bfont(this, TextStyle::caption);
}

std::vector<QSizeF> ArchDiagramCanvas::chipSizes(const ArchLayer& layer, double inner) const
{
    const QFontMetricsF metrics(chipFont());
    std::vector<QSizeF> sizes;
    sizes.reserve(layer.modules.size());
    for (const QString& module : layer.modules) {
        // With an advance of 40.3 the chip is 41 + 2 * 6 = 53 wide; in an inner width of 50 it is
        // capped at 50 and its text is elided when painted.
        const double width = std::ceil(metrics.horizontalAdvance(module)) + 2 * chipPaddingX;
        sizes.emplace_back(std::min(width, inner), std::ceil(metrics.height()) + 2 * chipPaddingY);
    }
    return sizes;
}

std::vector<ArchDiagramLayout::Band> ArchDiagramCanvas::bands(int width) const
{
    const double inner = innerWidth(width);
    const double labelHeight = std::ceil(QFontMetricsF(labelFont()).height());
    std::vector<ArchDiagramLayout::BandContent> contents;
    contents.reserve(m_layers.size());
    for (const ArchLayer& layer : m_layers) {
        const QSizeF chips = FlowArrangement::sizeThatFits(inner, chipSizes(layer, inner), chipSpacing);
        contents.push_back({layer.label, labelHeight, chips.height()});
    }
    return ArchDiagramLayout::bands(contents, width);
}

std::vector<ArchDiagramLayout::Arrow> ArchDiagramCanvas::arrows() const
{
    return ArchDiagramLayout::arrows(bands(width()), m_edges);
}

bool ArchDiagramCanvas::hasHeightForWidth() const
{
    return true;
}

int ArchDiagramCanvas::heightForWidth(int width) const
{
    return int(std::ceil(ArchDiagramLayout::height(bands(width))));
}

QSize ArchDiagramCanvas::sizeHint() const
{
    const int width = 480;
    return QSize(width, heightForWidth(width));
}

QSize ArchDiagramCanvas::minimumSizeHint() const
{
    return QSize(120, 0);
}

void ArchDiagramCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Placed once and used for both arrows and bands, so the two agree within a paint.
    const std::vector<ArchDiagramLayout::Band> placed = bands(width());

    // Arrows first: an edge that skips a band passes behind its translucent fill.
    QPen arrowPen(Color::withOpacity(Color::systemGray(), 0.45), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    // Lets the pointed joint at the arrow's tip reach 10 pen widths, 15 units at a pen of 1.5,
    // before it is cut off; Qt's default limit is 2.
    arrowPen.setMiterLimit(10);
    painter.setPen(arrowPen);
    painter.setBrush(Qt::NoBrush);
    for (const ArchDiagramLayout::Arrow& arrow : ArchDiagramLayout::arrows(placed, m_edges)) {
        QPainterPath connector(arrow.start);
        connector.cubicTo(arrow.control1, arrow.control2, arrow.end);
        painter.drawPath(connector);
        painter.drawPolyline(QPolygonF({arrow.headLeft, arrow.end, arrow.headRight}));
    }

    const QFont label = labelFont();
    const QFont chip = chipFont();
    const QFontMetricsF chipMetrics(chip);
    const QColor bandFill = Color::withOpacity(Color::quaternary(palette()), 0.35);
    const QColor chipFill = Color::withOpacity(m_accent, 0.12);
    // Bands are matched to layers by index, so bands() must keep the order of m_layers; the double
    // bound keeps the module lookup below in range.
    for (size_t i = 0; i < placed.size() && i < m_layers.size(); ++i) {
        const ArchDiagramLayout::Band& band = placed[i];
        Shapes::rounded(painter, band.frame, 12, bandFill);
        painter.setFont(label);
        painter.setPen(Color::secondary(palette()));
        const QString title = QFontMetricsF(label).elidedText(band.label, Qt::ElideRight, band.labelRect.width());
        painter.drawText(band.labelRect, Qt::AlignLeft | Qt::AlignVCenter, title);
        if (band.chipsRect.isEmpty())
            continue;
        // The sizes follow the order of the module list, so one index finds both a chip's size and
        // its text.
        const std::vector<QSizeF> sizes = chipSizes(m_layers[i], band.chipsRect.width());
        painter.setFont(chip);
        for (const FlowArrangement::Row& placedChip :
             FlowArrangement::arrange(band.chipsRect.width(), sizes, chipSpacing)) {
            const QRectF box(band.chipsRect.topLeft() + QPointF(placedChip.minX, placedChip.minY),
                             sizes[size_t(placedChip.index)]);
            Shapes::rounded(painter, box, 6, chipFill);
            painter.setPen(Color::primary(palette()));
            const QRectF textBox = box.adjusted(chipPaddingX, chipPaddingY, -chipPaddingX, -chipPaddingY);
            // The extra 1 is slack against rounding: a text of 40.3 has a box of 41 and may take
            // 42, so a chip at its natural width is not elided.
            const QString text = chipMetrics.elidedText(m_layers[i].modules[size_t(placedChip.index)], Qt::ElideRight,
                                                        textBox.width() + 1);
            painter.drawText(textBox, Qt::AlignCenter, text);
        }
    }
}

} // namespace tavrin
