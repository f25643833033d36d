/*
 * Fills the list with the rows MachineListRows makes from the store's state. New limits or token
 * counts set the rows again and then show the selection; a navigation change only moves the
 * selection.
 */
#include "Tavrin/Usage/Views/MachineList.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/Dates.h"

namespace tavrin {

MachineList::MachineList(WibbeltStore& store, QWidget* parent) : SelectingList(store, parent), m_store(store)
{
    setObjectName(QStringLiteral("machineList"));
    connect(&store, &WibbeltStore::changed, this, &MachineList::storeChanged);
    const UsageStore& usage = store.slice<UsageStore>();
    connect(&usage, &UsageStore::limitsChanged, this, &MachineList::refresh);
    connect(&usage, &UsageStore::tokensChanged, this, &MachineList::refresh);
    refresh();
    markRowsShowOnly(); // a row shows its page
}

MachineListRows::Inputs MachineList::inputsOf(WibbeltStore& store)
{
    const UsageState& usage = store.slice<UsageStore>().state();
    // The order must match the fields of Inputs: both limits have the same type, so swapping them
    // would still compile.
    return {usage.claudeLimits, usage.codexLimits, usage.claudeTokens, store.now()};
}

void MachineList::refresh()
{
    rows().setRows(MachineListRows::rows(inputsOf(m_store)));
    // Comes after setRows(), so that the selection is applied to the new rows.
    showSelection(m_store.state().mainSelection);
}

void MachineList::storeChanged(StoreAspects aspects)
{
    if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

} // namespace tavrin
