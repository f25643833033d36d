#pragma once

// How a view replaces a part of itself: the old widget leaves sight and its parent at once and
// is deleted once control is back in the event loop. Deleting it on the spot would end the
// program when it (or a widget inside it) is the one whose event led here — a click that
// changes the store and so rebuilds the very content it was on.

class QLayout;
class QScrollArea;
class QWidget;

namespace tavrin::WidgetSwap {

// Hidden, detached and deleted later; nullptr is ignored.
void retire(QWidget* widget);
// The scroll area shows `next` (nullptr: nothing); the widget it showed is retired.
void replaceContent(QScrollArea& area, QWidget* next);
// Every widget of the layout and of the layouts nested in it retired, and every item removed.
void clear(QLayout& layout);

} // namespace tavrin::WidgetSwap
