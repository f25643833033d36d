#pragma once

// The goals' and to-dos' slices with what they read as they are made, each attached once,
// whichever feature asks first: the goals name each project's open goal on the steering rows,
// the to-dos answer the goals calendar, and both take their calendar from the store's day watch
// (Store/Views/DayWatchAttach), which must be there before them.

namespace tavrin {

class GoalStore;
class MainRegistry;
class TodoStore;

GoalStore& attachGoals(MainRegistry& registry);
TodoStore& attachTodos(MainRegistry& registry);

} // namespace tavrin
