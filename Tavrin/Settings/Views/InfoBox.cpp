/*
 * Gives callers an empty padded column to fill and paints a rounded, half-opacity background
 * behind it, reading the palette at each paint so the fill follows the current colours.
 */
#include "Tavrin/Settings/Views/InfoBox.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tavrin {

InfoBox::InfoBox(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(4);
}

void InfoBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shapes::rounded(painter, QRectF(rect()), 8, Color::withOpacity(Color::quaternaryFill(palette()), 0.5));
}

} // namespace tavrin
