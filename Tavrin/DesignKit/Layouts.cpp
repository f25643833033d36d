/*
 * Takes items from the front until none is left, deleting each item at once but its widget only
 * later.
 */
#include "Tavrin/DesignKit/Layouts.h"

#include <QLayout>
#include <QWidget>

namespace tavrin::Layouts {

void clearLater(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace tavrin::Layouts
