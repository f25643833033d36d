/*
 * Fills a selecting list with goal rows and passes the actions chosen on them to the goal store. A
 * change of the goals, of the project names or of the day rebuilds the rows through refresh(),
 * while a navigation change just moves the selection.
 */
#include "Tavrin/Goals/Views/GoalsList.h"

#include "Tavrin/Goals/GoalActions.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Views/GoalRows.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

GoalsList::GoalsList(WibbeltStore& store, GoalStore& goals, QWidget* parent)
    : SelectingList(store, parent), m_goals(goals)
{
    setObjectName(QStringLiteral("goalsList"));
    connect(&goals, &GoalStore::goalsChanged, this, &GoalsList::refresh);
    DayWatch::follow(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, &GoalsList::storeChanged);
    connect(this, &RowListView::actionChosen, this, &GoalsList::runAction);
    refresh();
    markRowsShowOnly(); // a row shows its goal
}

void GoalsList::refresh()
{
    // One reading of the clock serves the rows and the first route, so the two cannot fall on
    // different sides of midnight.
    const QDateTime now = m_goals.now();
    rows().setRows(GoalRows::listLines(m_goals, now));
    setFirstRoute(GoalRows::firstRoute(m_goals, now));
    showSelection(store().state().mainSelection);
}

void GoalsList::storeChanged(StoreAspects aspects)
{
    if (aspects.testFlag(StoreAspect::Projects))
        refresh(); // the project names in the subtitles
    if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

void GoalsList::runAction(const QString& key, const QString& action)
{
    // The "new goal" row stands for no goal, so its key is tested first. A key that leads to no
    // goal does nothing.
    if (key == GoalRows::newGoalKey())
        m_goals.setGoalSheet(GoalSheetRequest{});
    else if (const auto goal = GoalRows::goalOfKey(m_goals, key))
        GoalActions::run(m_goals, *goal, action);
}

} // namespace tavrin
