/*
 * Measures and paints one clickable capsule from state that is fixed in the constructor. No setter
 * changes found or picked, so showing another state takes a new chip. The size hint and the
 * painting both read the widget's own text and font, which the constructor therefore sets first.
 */
#include "Tavrin/Help/Views/FeatureChip.h"

#include "PelorKit/PelorHelpText.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Typography.h"
#include "common/PlatformText.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

namespace {

constexpr int padX = 10;
constexpr int padY = 4;

QPainterPath capsule(const QRectF& box)
{
    QPainterPath path;
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    return path;
}

} // namespace

FeatureChip::FeatureChip(const PelorRegister::Feature& feature, bool found, bool picked, QWidget* parent)
    : QAbstractButton(parent), m_found(found), m_picked(picked)
{
    setObjectName(QStringLiteral("featureChip"));
    setText(PlatformText::shown(feature.name));
    setFont(bfont(this, TextStyle::callout));
    setToolTip(PelorHelpText::chipTooltip(feature, found));
    setCursor(Qt::PointingHandCursor);
}

QSize FeatureChip::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * padX, metrics.height() + 2 * padY};
}

void FeatureChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    // The inset keeps the strokes inside the widget: the 1.5 wide outline reaches 0.75 beyond its
    // path.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_found)
        painter.fillPath(capsule(box), Color::withOpacity(accent, 0.14));
    else {
        QPen dashed(Color::withOpacity(Color::secondary(palette()), 0.6), 1);
        // Dash lengths count in pen widths; with a pen of 1 that is 3 on, 3 off.
        dashed.setDashPattern({3, 3});
        painter.strokePath(capsule(box), dashed);
    }
    // Drawn after the dashes, so that it covers them.
    if (m_picked)
        painter.strokePath(capsule(box), QPen(accent, 1.5));
    painter.setFont(font());
    painter.setPen(m_found ? accent : Color::secondary(palette()));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace tavrin
