#pragma once

// The named system colours of the window's lists: a page's colour in the sidebar and its
// title colour in the list column. Texts and fills take their colours from the palette (the
// design kit's hierarchical styles), so that they follow a light or dark desktop theme.

#include "Tavrin/Store/MainList.h"

#include <QColor>

namespace tavrin::shellPalette {

QColor blue();
QColor green();
QColor teal();
QColor orange();
QColor indigo();
QColor gray();
QColor red();
QColor accent();
// The circle of a tile and the icon of an unselected row.
QColor pageColour(MainList list);
// The list column's title.
QColor titleColour(MainList list);

} // namespace tavrin::shellPalette
