/*
 * Lays widgets out in a row and paints a rounded fill behind them; the padding is the row's
 * margin, which leaves the colour visible around the content.
 */
#include "Tavrin/Projects/Views/ReportChip.h"

#include "Tavrin/DesignKit/Shapes.h"

#include <QBoxLayout>
#include <QPainter>

namespace tavrin {

ReportChip::ReportChip(const QMargins& padding, double radius, const QColor& fill, QWidget* parent)
    : QWidget(parent), m_row(new QHBoxLayout(this)), m_radius(radius), m_fill(fill)
{
    m_row->setContentsMargins(padding);
    m_row->setSpacing(3);
    // Fixed both ways, so a roomy layout does not stretch the patch.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ReportChip::add(QWidget* widget)
{
    m_row->addWidget(widget, 0, Qt::AlignVCenter);
}

void ReportChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Shapes::rounded(painter, QRectF(rect()), m_radius, m_fill);
}

} // namespace tavrin
