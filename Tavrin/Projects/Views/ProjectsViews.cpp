#include "Tavrin/Projects/Views/ProjectsViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Projects/Views/CostViews.h"

namespace tavrin {

void registerProjectsViews(MainRegistry& registry)
{
    // Each page of the folder adds its route here.
    registerCostViews(registry);
}

} // namespace tavrin
