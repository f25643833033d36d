#include "Tavrin/Callouts/Views/CalloutViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

void registerCalloutViews(MainRegistry& registry)
{
    Q_UNUSED(registry)
}

} // namespace tavrin
