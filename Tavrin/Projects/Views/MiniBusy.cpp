/*
 * Sets a QProgressBar's minimum and maximum both to 0, which makes it run endlessly.
 */
#include "Tavrin/Projects/Views/MiniBusy.h"

#include <QProgressBar>

namespace tavrin {

QProgressBar* miniBusy(QWidget* parent)
{
    auto* busy = new QProgressBar(parent);
    busy->setRange(0, 0);
    busy->setFixedSize(40, 6);
    busy->setTextVisible(false);
    return busy;
}

} // namespace tavrin
