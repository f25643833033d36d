/*
 * Sets a ring of 16 at the leading edge of a padded row; the holder has no parent until the caller
 * places it.
 */
#include "Tavrin/DesignKit/WaitingRing.h"

#include "Tavrin/DesignKit/BusyMark.h"

#include <QHBoxLayout>

namespace tavrin {

QWidget* waitingRing()
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(BusyMark::ring(16));
    layout->addStretch();
    return holder;
}

} // namespace tavrin
