/*
 * Attaches the goal and to-do slices on first request and returns the existing one afterwards,
 * pulling in what each depends on first.
 */
#include "Tavrin/Goals/Views/GoalSlices.h"

#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/Views/DayWatchAttach.h"

namespace tavrin {

GoalStore& attachGoals(MainRegistry& registry)
{
    if (GoalStore* attached = registry.store().findSlice<GoalStore>())
        return *attached;
    attachDayWatch(registry.store());
    return registry.attachSlice<GoalStore>();
}

TodoStore& attachTodos(MainRegistry& registry)
{
    if (TodoStore* attached = registry.store().findSlice<TodoStore>())
        return *attached;
    // Attaching the goals also attaches the day watch, so the to-dos find both in place.
    attachGoals(registry);
    return registry.attachSlice<TodoStore>();
}

} // namespace tavrin
