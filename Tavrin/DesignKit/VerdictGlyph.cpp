/*
 * Shows a verdict as a filled rounded square with its symbol, or a dashed outline while there is
 * none. Colour, symbol and label all come from VerdictLook, and the widget's paint event hands its
 * state to paint(), which works on its arguments alone.
 */
#include "Tavrin/DesignKit/VerdictGlyph.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/VerdictLook.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

VerdictGlyph::VerdictGlyph(std::optional<PortfolioDecision::Verdict> verdict, double side, QWidget* parent)
    : QWidget(parent), m_side(side)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Goes through the setter so that the accessible name is there from the start.
    setVerdict(verdict);
}

void VerdictGlyph::setVerdict(std::optional<PortfolioDecision::Verdict> verdict)
{
    m_verdict = verdict;
    setAccessibleName(verdict ? VerdictLook::label(*verdict) : QStringLiteral("No verdict yet"));
    update();
}

QSize VerdictGlyph::sizeHint() const
{
    // Rounded up so that a fractional side is not cut off: 16.5 asks for 17 pixels, while painting
    // still uses 16.5.
    const int side = qCeil(m_side);
    return QSize(side, side);
}

void VerdictGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(0, 0, m_side, m_side), m_verdict, palette());
}

void VerdictGlyph::paint(QPainter& painter, const QRectF& square, std::optional<PortfolioDecision::Verdict> verdict,
                         const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = square.width();
    const double radius = side * 0.28;
    if (!verdict) {
        // The outline lies inside the bounds.
        QPen pen(Color::withOpacity(Color::secondary(palette), 0.6), 1.2);
        // The pattern is measured in pen widths, hence the division by 1.2.
        pen.setDashPattern({2.5 / 1.2, 2.0 / 1.2});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Half the pen width of 1.2 is taken off each side.
        painter.drawRoundedRect(square.adjusted(0.6, 0.6, -0.6, -0.6), radius, radius);
        painter.restore();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(square, radius, radius);
    painter.fillPath(path, VerdictLook::color(*verdict));
    const double glyph = side * 0.5;
    // With a side of 24 the glyph is 12 and the box 14, reaching from 5 to 19.
    const QRectF box(square.center() - QPointF(glyph / 2 + 1, glyph / 2 + 1), QSizeF(glyph + 2, glyph + 2));
    Icons::paint(painter, box, VerdictLook::symbol(*verdict), QColor(0, 0, 0, int(255 * 0.75)));
    painter.restore();
}

} // namespace tavrin
