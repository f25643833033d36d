/*
 * Shows the agents' limits and token usage as selectable rows, rebuilt from the store's state
 * whenever limits or tokens change.
 */
#include "Tavrin/Agents/Views/MachineList.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

namespace tavrin {

MachineList::MachineList(WibbeltStore& store, QWidget* parent) : SelectingList(store, parent), m_store(store)
{
    setObjectName(QStringLiteral("machineList"));
    connect(&store, &WibbeltStore::changed, this, &MachineList::storeChanged);
    refresh();
}

MachineListRows::Inputs MachineList::inputsOf(const WibbeltStore& store)
{
    const StoreState& state = store.state();
    return {state.claudeLimits, state.codexLimits, state.claudeTokens, dates::now()};
}

void MachineList::refresh()
{
    rows().setRows(MachineListRows::rows(inputsOf(m_store)));
    showSelection(m_store.state().mainSelection);
}

// refresh() also shows the current selection, so a change that brings both new limits and
// navigation needs no followSelection() of its own.
void MachineList::storeChanged(StoreAspects aspects)
{
    if (aspects & (StoreAspect::Limits | StoreAspect::Tokens))
        refresh();
    else if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

} // namespace tavrin
