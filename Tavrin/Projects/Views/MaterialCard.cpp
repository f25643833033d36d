/*
 * Paints the card's background in one of two looks, chosen by whether a tint is set; the content
 * in column() lies on top as ordinary child widgets.
 */
#include "Tavrin/Projects/Views/MaterialCard.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QBoxLayout>
#include <QPainter>

namespace tavrin {

MaterialCard::MaterialCard(Look look, int padding, int spacing, QWidget* parent)
    : QWidget(parent), m_look(look), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(spacing);
}

// Only the colour changes; the opacities and the stroke width stay as the look gave them.
void MaterialCard::setTint(const QColor& tint)
{
    m_look.tint = tint;
    update();
}

void MaterialCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double half = m_look.strokeWidth / 2;
    // A pen is centred on its path, so without the inset its outer half would be cut off. With a
    // width of 1, a 100 by 40 card is outlined at 99 by 39.
    const QRectF bounds = QRectF(rect()).adjusted(half, half, -half, -half);
    if (m_look.tint) {
        Shapes::rounded(painter, bounds, m_look.radius, Color::withOpacity(*m_look.tint, m_look.fillOpacity),
                        Shapes::Stroke{Color::withOpacity(*m_look.tint, m_look.strokeOpacity), m_look.strokeWidth});
        return;
    }
    const QColor material = Color::withOpacity(palette().color(QPalette::Base), 0.85);
    Shapes::rounded(painter, bounds, m_look.radius, material, Shapes::Stroke{Color::quaternary(palette()), 0.5});
}

} // namespace tavrin
