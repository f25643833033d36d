/*
 * Turns a volume and its storage areas into segments and shows that list twice, as legend entries
 * and as stretches of the bar. setVolume computes m_segments, rebuilds the legend widgets and asks
 * for a repaint; paintEvent and legend() only read the stored list. m_bar is an empty widget that
 * reserves the space, and this widget paints inside its geometry.
 */
#include "Tavrin/Disk/Views/StackedBar.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Disk/DiskText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace tavrin {
namespace {

// The free entry has no hue either and would come out grey here, so callers must single it out by
// its id first.
QColor colorOf(std::optional<StorageArea::Hue> hue, const QPalette& palette)
{
    if (!hue) {
        QColor grey = Color::systemGray();
        grey.setAlphaF(0.45);
        return grey;
    }
    switch (*hue) {
    case StorageArea::Hue::purple:
        return Color::systemPurple();
    case StorageArea::Hue::indigo:
        return Color::hex(QStringLiteral("#5856D6"));
    case StorageArea::Hue::green:
        return Color::systemGreen();
    case StorageArea::Hue::orange:
        return Color::systemOrange();
    case StorageArea::Hue::cyan:
        return Color::hex(QStringLiteral("#32ADE6"));
    case StorageArea::Hue::brown:
        return Color::hex(QStringLiteral("#A2845E"));
    }
    return Color::primary(palette, 0.15);
}

QWidget* legendEntry(const QColor& color, const QString& label)
{
    auto* entry = new QWidget;
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* swatch = new QWidget;
    swatch->setFixedSize(9, 9);
    // A plain QWidget paints a style sheet background without further attributes, which a subclass
    // would not.
    swatch->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(Color::css(color)));
    row->addWidget(swatch);
    auto* text = new KitLabel(label);
    text->points(11).tone(KitLabel::Tone::secondary);
    row->addWidget(text);
    return entry;
}

} // namespace

std::vector<StackedBar::Segment> StackedBar::segmentsOf(const DiskWatch::Volume& volume,
                                                        const std::vector<StorageArea>& areas)
{
    // The start value sets the type of the sum: a bare 0 would add up in int and overflow past
    // about 2 GB.
    const qint64 sum = std::accumulate(areas.begin(), areas.end(), qint64(0),
                                       [](qint64 total, const StorageArea& area) { return total + area.bytes; });
    // With a total of 500, 200 free and rows of 180, the rest is 120. Rows of 350 would exceed the
    // 300 in use, and the clamp then gives 0 instead of a negative width.
    const qint64 other = std::max<qint64>(0, volume.total - volume.free - sum);
    // Keeps the divisor at 1 or more, so a volume with a total of 0 causes no division by zero.
    const double scale = std::max(1.0, double(volume.total));
    std::vector<Segment> segments;
    // Empty rows get neither segment nor legend, unlike the rest below, which is added even at 0.
    // In the example above the shares are 0.36 and 0.24, which leaves 0.4 of the track bare.
    for (const StorageArea& area : areas)
        if (area.bytes > 0)
            segments.push_back(
                {area.id, area.hue, double(area.bytes) / scale, area.shortName + u' ' + diskText::bytes(area.bytes)});
    segments.push_back({QStringLiteral("other"), std::nullopt, double(other) / scale,
                        QStringLiteral("Other (not known to Tavrin) ") + diskText::bytes(other)});
    segments.push_back(
        {QStringLiteral("free"), std::nullopt, 0, QStringLiteral("free ") + diskText::bytes(volume.free)});
    return segments;
}

// m_legendLayout is built on m_legend, so m_legend must stay declared before it in the header.
StackedBar::StackedBar(QWidget* parent)
    : QWidget(parent), m_bar(new QWidget), m_legend(new QWidget), m_legendLayout(new FlowLayout(12, m_legend))
{
    setObjectName(QStringLiteral("stackedBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_bar->setFixedHeight(20);
    column->addWidget(m_bar);
    column->addWidget(m_legend);
}

void StackedBar::setVolume(const DiskWatch::Volume& volume, const std::vector<StorageArea>& areas)
{
    m_segments = segmentsOf(volume, areas);
    while (QLayoutItem* item = m_legendLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Segment& segment : m_segments)
        m_legendLayout->addWidget(legendEntry(segment.id == QStringLiteral("free") ? Color::primary(palette(), 0.15)
                                                                                   : colorOf(segment.hue, palette()),
                                              segment.legend));
    // The legend's widgets paint themselves, but the bar belongs to this widget's paintEvent and
    // needs the request.
    update();
}

QStringList StackedBar::legend() const
{
    QStringList texts;
    for (const Segment& segment : m_segments)
        texts << segment.legend;
    return texts;
}

void StackedBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = m_bar->geometry();
    QPainterPath track;
    track.addRoundedRect(bar, 6, 6);
    // The clip rounds the outer ends of the square-cornered segments and cuts off what runs past
    // the bar when the shares exceed 1.
    painter.setClipPath(track);
    painter.fillPath(track, Color::primary(palette(), 0.06));
    double x = bar.left();
    for (const Segment& segment : m_segments) {
        // Free space is the bare track that the segments leave uncovered.
        if (segment.id == QStringLiteral("free"))
            continue;
        const double width = bar.width() * segment.share;
        painter.fillRect(QRectF(x, bar.top(), width, bar.height()), colorOf(segment.hue, palette()));
        x += width;
    }
}

} // namespace tavrin
