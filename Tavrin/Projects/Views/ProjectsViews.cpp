#include "Tavrin/Projects/Views/ProjectsViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Projects/Views/CostViews.h"
#include "Tavrin/Projects/Views/ProjectReportRegistration.h"

namespace tavrin {

void registerProjectsViews(MainRegistry& registry)
{
    // Each page of the folder adds its route here.
    registerProjectReport(registry);
    registerCostViews(registry);
}

} // namespace tavrin
