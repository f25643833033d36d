#pragma once

class QLayout;

namespace tavrin::Layouts {

// Empties the layout; its widgets are hidden, detached and deleted once control returns to
// the event loop, since one of them may be the sender of the signal that led here.
void clearLater(QLayout* layout);

} // namespace tavrin::Layouts
