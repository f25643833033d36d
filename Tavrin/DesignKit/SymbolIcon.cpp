/*
 * Draws one symbol in a fixed-size square whose side can follow the text scale of the window. The
 * setters store a value and ask for a repaint; colour, tone and rotation are resolved only while
 * painting, so palette changes are picked up then.
 */
#include "Tavrin/DesignKit/SymbolIcon.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"

#include <QEvent>
#include <QPainter>

namespace tavrin {

SymbolIcon::SymbolIcon(const QString& symbol, double side, bool scaled, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_side(side), m_scaled(scaled)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    // The size hint depends on the scale, so the layout must be told to ask for it again.
    ScaleFollower::follow(this, [this] { updateGeometry(); });
}

void SymbolIcon::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

void SymbolIcon::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void SymbolIcon::setTone(KitLabel::Tone tone)
{
    m_tone = tone;
    // A fixed colour wins over the tone in drawnColor(), so it has to go for the tone to show.
    m_color.reset();
    update();
}

void SymbolIcon::setRotation(double degrees)
{
    m_rotation = degrees;
    update();
}

int SymbolIcon::side() const
{
    // A side of 16 at scale 1.15 is 18.4 and becomes 18.
    return qRound(m_scaled ? m_side * Typography::scaleOf(this) : m_side);
}

QSize SymbolIcon::sizeHint() const
{
    return QSize(side(), side());
}

QColor SymbolIcon::drawnColor() const
{
    if (m_color)
        return *m_color;
    switch (m_tone) {
    case KitLabel::Tone::secondary:
        return Color::secondary(palette());
    case KitLabel::Tone::tertiary:
        return Color::tertiary(palette());
    case KitLabel::Tone::primary:
        break;
    }
    return Color::primary(palette());
}

void SymbolIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    // Rotation turns about the origin, so the origin is moved to the centre and back.
    painter.translate(box.center());
    painter.rotate(m_rotation);
    painter.translate(-box.center());
    Icons::paint(painter, box, m_symbol, drawnColor());
}

} // namespace tavrin
