/*
 * Keeps one list in step with its sources by running the rows function anew on each change and
 * replacing all lines. The constructor connects the sources and draws once; refresh() redraws, and
 * storeChanged() spares the redraw when only the navigation moved.
 */
#include "Tavrin/Callouts/Views/ParaList.h"

#include "Tavrin/Callouts/AreaSuggester.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/ParaListRows.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

ParaList::ParaList(WibbeltStore& store, const QString& name, Rows rows, QWidget* parent)
    : SelectingList(store, parent), m_rows(std::move(rows))
{
    setObjectName(name);
    // A store without callouts still gives a working list, which then follows only the steering
    // rows and the store itself.
    if (CalloutStore* callouts = store.findSlice<CalloutStore>()) {
        connect(callouts, &CalloutStore::calloutsChanged, this, &ParaList::refresh);
        connect(callouts, &CalloutStore::paraChanged, this, &ParaList::refresh);
        callouts->facts().followGoals(this, [this] { refresh(); });
        connect(&callouts->vocabulary(), &VocabularyBuilder::changed, this, &ParaList::refresh);
        connect(&callouts->areaSuggester(), &AreaSuggester::changed, this, &ParaList::refresh);
    }
    watchSteering(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, &ParaList::storeChanged);
    refresh();
    markRowsShowOnly(); // a row shows its page
}

// Each call adds a receiver and replaces none, so after two calls a press runs both.
void ParaList::setActions(std::function<void(const QString& key, const QString& action)> run)
{
    connect(this, &RowListView::actionChosen, this, std::move(run));
}

void ParaList::refresh()
{
    std::vector<ListRow> lines = m_rows();
    // Read before the lines are moved away in the next step.
    setFirstRoute(paraListRows::firstRoute(lines));
    rows().setRows(std::move(lines));
    followSelection();
}

void ParaList::storeChanged(StoreAspects aspects)
{
    // refresh() ends by following the selection, so a signal that carries both aspects needs only
    // this branch.
    if (aspects & (StoreAspect::Projects))
        refresh();
    else if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

} // namespace tavrin
