/*
 * A row container that paints its own background: add fills the layout made in the constructor,
 * and paintEvent draws beneath the child widgets.
 */
#include "Tavrin/Disk/Views/FreeSummaryBar.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Shapes.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tavrin {

FreeSummaryBar::FreeSummaryBar(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(10, 7, 10, 7);
    m_row->setSpacing(10);
}

void FreeSummaryBar::add(QWidget* widget, int stretch)
{
    m_row->addWidget(widget, stretch, Qt::AlignVCenter);
}

void FreeSummaryBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is taken from the palette on each paint, so none is stored.
    Shapes::rounded(painter, QRectF(rect()), radius, Color::primary(palette(), fillOpacity));
}

} // namespace tavrin
