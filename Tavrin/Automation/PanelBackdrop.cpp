/*
 * Tells Qt that it paints opaquely, so nothing is erased beforehand, and keeps that promise by
 * filling its whole rectangle on each paint.
 */
#include "Tavrin/Automation/PanelBackdrop.h"

#include <QPainter>

namespace tavrin {

PanelBackdrop::PanelBackdrop(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PanelBackdrop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

} // namespace tavrin
