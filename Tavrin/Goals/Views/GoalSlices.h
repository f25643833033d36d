#pragma once

// The day watch and the goals' and to-dos' slices with what they read as they are made, each
// attached once, whichever feature asks first: the goals name each project's open goal on the
// steering rows, the to-dos answer the goals calendar, and both take their calendar from the day
// watch, which must be there before them.

namespace tavrin {

class DayWatch;
class GoalStore;
class MainRegistry;
class TodoStore;

// The day watch, which also looks again as soon as the machine wakes or the user comes back to
// the application, rather than within the minute.
DayWatch& attachDayWatch(MainRegistry& registry);
GoalStore& attachGoals(MainRegistry& registry);
TodoStore& attachTodos(MainRegistry& registry);

} // namespace tavrin
