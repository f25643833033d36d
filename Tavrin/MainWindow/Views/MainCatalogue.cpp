#include "Tavrin/MainWindow/Views/PageRegistry.h"

// The one place where the main window learns its pages and lists. A feature adds its lines
// here as its views are built; what is not registered shows the window's empty state.

namespace tavrin {

void registerMainWindowPages(PageRegistry& registry)
{
    Q_UNUSED(registry)
}

} // namespace tavrin
