/*
 * Stacks the widgets it is given in a column and paints one of two rounded backgrounds behind
 * them. The look is fixed at construction and decides both the column's spacing and what is
 * painted.
 */
#include "Tavrin/DesignKit/Panel.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QBoxLayout>
#include <QPainter>

namespace tavrin {

Panel::Panel(QWidget* parent) : Panel(Look::framed, parent)
{
}

Panel::Panel(Look look, QWidget* parent) : QWidget(parent), m_look(look), m_column(new QVBoxLayout(this))
{
    const int padding = look == Look::framed ? 16 : 10;
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(look == Look::framed ? 12 : 4);
}

void Panel::add(QWidget* widget)
{
    m_column->addWidget(widget);
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_look == Look::quiet) {
        painter.setRenderHint(QPainter::Antialiasing);
        Shapes::rounded(painter, QRectF(rect()), 8, Color::withOpacity(Color::quaternaryFill(palette()), 0.5));
        return;
    }
    // Not fully opaque: a little of what lies behind the panel shows through.
    const QColor material = Color::withOpacity(palette().color(QPalette::Base), 0.85);
    Shapes::rounded(painter, QRectF(rect()), 20, material, Shapes::Stroke{Color::quaternary(palette()), 0.5});
}

} // namespace tavrin
