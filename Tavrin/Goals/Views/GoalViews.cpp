#include "Tavrin/Goals/Views/GoalViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

void registerGoalViews(MainRegistry& registry)
{
    Q_UNUSED(registry);
}

} // namespace tavrin
