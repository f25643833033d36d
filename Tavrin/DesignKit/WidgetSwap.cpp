#include "Tavrin/DesignKit/WidgetSwap.h"

#include <QLayout>
#include <QScrollArea>
#include <QWidget>

namespace tavrin::WidgetSwap {

void retire(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

void replaceContent(QScrollArea& area, QWidget* next)
{
    // takeWidget() first: setWidget() would delete the old content on the spot.
    retire(area.takeWidget());
    if (next)
        area.setWidget(next);
}

void clear(QLayout& layout)
{
    while (QLayoutItem* item = layout.takeAt(0)) {
        retire(item->widget());
        if (QLayout* inner = item->layout())
            clear(*inner); // the widgets of a nested row belong to the parent widget, not to the row
        delete item;
    }
}

} // namespace tavrin::WidgetSwap
