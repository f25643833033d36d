#include "Tavrin/Projects/Views/ProjectsViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

void registerProjectsViews(MainRegistry& registry)
{
    // Each page of the folder adds its route here.
    Q_UNUSED(registry);
}

} // namespace tavrin
