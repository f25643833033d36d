#include "Tavrin/DesignKit/Panel.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QBoxLayout>
#include <QPainter>

namespace tavrin {

Panel::Panel(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
}

void Panel::add(QWidget* widget)
{
    m_column->addWidget(widget);
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor material = Color::withOpacity(palette().color(QPalette::Base), 0.85);
    Shapes::rounded(painter, QRectF(rect()), 20, material, Shapes::Stroke{Color::quaternary(palette()), 0.5});
}

} // namespace tavrin
