/*
 * Builds a row in which the icon keeps its own width and the title gets the rest. The row is
 * returned without a parent, so the caller must place it.
 */
#include "Tavrin/DesignKit/SymbolHeading.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"

#include <QBoxLayout>

namespace tavrin {

QWidget* symbolHeading(SymbolIcon* icon, const QString& title)
{
    auto* heading = new QWidget;
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* text = new KitLabel(title);
    text->style(TextStyle::headline).wrapping();
    row->addWidget(text, 1, Qt::AlignVCenter);
    return heading;
}

} // namespace tavrin
