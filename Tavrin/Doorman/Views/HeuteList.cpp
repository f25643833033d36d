/*
 * Turns store data into the rows of the day's list and turns clicks on them back into store
 * changes. Several sources (steering, look-alikes, goals, to-dos, the day, the configuration) lead
 * to the same refresh(), which rebuilds all rows, sets the first route and then repairs the
 * selection. The selection itself lives in the store, and the list only mirrors it. Row keys are
 * the link in the other direction: the handlers receive a key and work out from it whether a
 * table, a goal, a to-do or a project is meant.
 */
#include "Tavrin/Doorman/Views/HeuteList.h"

#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/HeuteModel.h"
#include "Tavrin/Doorman/Views/HeuteListRows.h"
#include "Tavrin/Goals/GoalActions.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Todos.h"
#include "Tavrin/Goals/Views/GoalRows.h"
#include "Tavrin/Goals/Views/TodoActions.h"
#include "Tavrin/Goals/Views/TodoRows.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/SteeringDoor.h"
#include "Tavrin/Steering/SteeringRequests.h"
#include "Tavrin/Steering/Views/QuickVerdicts.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/Views/ChooseFolderPrompt.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {

namespace {

// Every line of the list is worked out at one moment: the steering's, which follows the store's.
QDateTime nowOf(const WibbeltStore& store)
{
    return steeringNow(store);
}

std::optional<QUuid> selectedProject(const WibbeltStore& store)
{
    const std::optional<QString>& selection = store.state().mainSelection;
    if (!selection)
        return std::nullopt;
    // QUuid yields a null id for text that is not a UUID, which is how other kinds of selection
    // are told apart from projects without parsing the route.
    const QUuid id(*selection);
    if (id.isNull())
        return std::nullopt; // a to-do, a goal or another page's key
    return id;
}

} // namespace

// Goals, to-dos, the doorman and the steering reading are optional slices; each is followed only
// if the store has it, and the list works without them. The rows must be filled before
// showSelection() can find the selected one, hence the order at the end.
HeuteList::HeuteList(WibbeltStore& store, QWidget* parent)
    : SelectingList(store, parent), m_store(store), m_prompt(&ChooseFolderPrompt::attach(*this, store))
{
    watchSteering(store, this, [this] { refresh(); });
    if (const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store))
        steering->watchCostNotes(this, [this] { refresh(); }); // the let-go line says what it saves
    if (DoormanStore* doorman = store.findSlice<DoormanStore>())
        connect(&doorman->lookAlikes(), &LookAlikeCheck::matchesChanged, this, &HeuteList::refresh);
    if (GoalStore* goals = store.findSlice<GoalStore>())
        connect(goals, &GoalStore::goalsChanged, this, &HeuteList::refresh);
    if (TodoStore* todos = store.findSlice<TodoStore>())
        connect(todos, &TodoStore::todosChanged, this, &HeuteList::refresh);
    DayWatch::follow(store, this, [this] { refresh(); });
    connect(this, &RowListView::actionChosen, this, &HeuteList::runAction);
    connect(&store, &WibbeltStore::changed, this, &HeuteList::storeChanged);
    connect(this, &RowListView::quickChosen, this, &HeuteList::quickChoice);
    connect(this, &QAbstractItemView::clicked, this, &HeuteList::openTable);
    // Mouse clicks and keyboard activation take the same path; openTable() ignores rows that are
    // not summary lines.
    connect(this, &QAbstractItemView::activated, this, &HeuteList::openTable);
    refresh();
    showSelection(store.state().mainSelection);
    markRowsShowOnly(); // a row shows its page, a summary line the table
}

// Collects all inputs at the one moment `now` and leaves wording and order to HeuteListRows. It is
// static and touches no widget, so the lines can be worked out without a list.
std::vector<ListRow> HeuteList::linesOf(WibbeltStore& store, const QDateTime& now)
{
    const HeuteModel model = HeuteModel::ofStore(store, now);
    const auto& items = steeringItems(store);
    const DecisionCard card = DecisionCard::make(items, now, steeringTallies(store));
    const WibbeltConfig& config = store.state().config;
    std::vector<ListRow> dueTodos;
    if (const TodoStore* todos = store.findSlice<TodoStore>()) {
        for (const Todo& todo : Todos::due(todos->todos(), now, todos->calendar()))
            dueTodos.push_back(TodoRows::row(*todos, todo, now));
    }
    std::vector<ListRow> overdueGoals;
    if (const GoalStore* goals = store.findSlice<GoalStore>()) {
        for (const TodayGoal& overdue : model.overdue) {
            // The model holds only a short form of the goal, so the full one is looked up by id; a
            // goal the store no longer knows gets no row.
            if (const std::optional<Goal> goal = goals->goal(overdue.id))
                overdueGoals.push_back(GoalRows::listRow(*goals, *goal, now));
        }
    }
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
    // The pointer is captured by value and may be null; each path then gets no hint and the let-go
    // line simply omits the saving.
    const auto costHint = [steering](const QString& path) {
        return steering ? steering->costHint(path) : std::nullopt;
    };
    return HeuteListRows::rows({model, card, items, now, !config.watchedFolders.empty(),
                                SteeringSlices::activeCount(items, now, steeringTallies(store)),
                                config.maxActiveProjects, std::move(dueTodos), std::move(overdueGoals), costHint});
}

// A click on a summary line opens the project table on its slice.
void HeuteList::openTable(const QModelIndex& index)
{
    // Project, goal and to-do keys give no table, so the click is left to the normal selection.
    const auto table = HeuteListRows::tableOf(index.data(RowListModel::KeyRole).toString());
    if (!table)
        return;
    // The slice and the route belong together, so both are set within one batch, the slice first:
    // the table page should not open on the previous filter.
    const WibbeltStore::Batch batch(m_store);
    m_store.set(&StoreState::mainTable, *table);
    m_store.setMainSelection(MainRoute::of(RouteKind::Table));
}

// Rows come first, then the remembered ids, then the selection, because moving the selection
// relies on the new rows already being there.
void HeuteList::refresh()
{
    const QDateTime now = nowOf(m_store);
    rows().setRows(linesOf(m_store, now));

    std::vector<QUuid> ids = HeuteModel::ofStore(m_store, now).rowIds();
    // After the swap `ids` holds the old order and m_rowIds the new one. Storing the new ids
    // before keepSelection() matters, since that call changes the store and may lead back into
    // this list. On the first run the old list is empty, so no selection moves.
    std::swap(ids, m_rowIds);
    setFirstRoute(m_rowIds.empty() ? std::nullopt : std::optional(MainRoute::ofProject(m_rowIds.front())));
    if (ids != m_rowIds)
        keepSelection(ids, m_rowIds);
}

// The configuration decides the empty line and the Continue limit (the prompt follows it by
// itself); the store's
// selection shows in the list, and one that went away is taken by the first row.
void HeuteList::storeChanged(StoreAspects aspects)
{
    // One change may carry both aspects; the rows are rebuilt first so that the selection is
    // looked up among the current ones.
    if (aspects.testFlag(StoreAspect::Config))
        refresh();
    if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

// Does nothing when a goal, a to-do or another page is selected; only a selected project can be
// handed on.
void HeuteList::keepSelection(const std::vector<QUuid>& before, const std::vector<QUuid>& after)
{
    const std::optional<QUuid> selected = selectedProject(m_store);
    if (!selected)
        return;
    if (const auto moved = HeuteListRows::movedSelection(before, after, *selected))
        m_store.setMainSelection(MainRoute::ofProject(*moved));
}

// A row action is a due to-do's "Done" or an overdue goal's "Reached", "+14 Days" or "Change…".
void HeuteList::runAction(const QString& key, const QString& action)
{
    GoalStore* goals = m_store.findSlice<GoalStore>();
    if (const auto goal = goals ? GoalRows::goalOfKey(*goals, key) : std::nullopt) {
        GoalActions::run(*goals, *goal, action);
        return;
    }
    if (TodoStore* todos = m_store.findSlice<TodoStore>())
        TodoActions::toggleDone(*todos, key);
}

// The key yields only a project id, so the item is looked up among the current steering rows. If
// it has gone since the row was drawn, the choice is dropped without effect.
void HeuteList::quickChoice(const QString& key, const QString& choice)
{
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(m_store);
    SteeringRequests* requests = SteeringDoor::requests(m_store);
    const std::optional<QUuid> project = HeuteListRows::projectOf(key);
    if (!steering || !requests || !project)
        return;
    const auto& items = steering->steeringItems();
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&project](const SteeringItem& row) { return row.id == *project; });
    if (item == items.end())
        return;
    // The proposal's merge target is passed along because the choice text is interpreted together
    // with it; a choice that gives no verdict sends no request.
    if (const std::optional<QuickVerdicts::Chosen> chosen = QuickVerdicts::chosen(choice, item->proposal.mergeInto))
        requests->choose(*item, chosen->verdict, chosen->mergeInto); // runs on; the rows follow
}

} // namespace tavrin
