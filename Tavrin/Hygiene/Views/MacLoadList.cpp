/*
 * Shows the load rows from readings it asks for anew at each refresh, which the watch or a
 * configuration change sets off; a navigation change moves only the highlight.
 */
#include "Tavrin/Hygiene/Views/MacLoadList.h"

#include "Tavrin/MainWindow/ListWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

MacLoadList::MacLoadList(WibbeltStore& store, std::function<MacRows::LoadInputs()> inputs, const ListWatch& watch,
                         QWidget* parent)
    : SelectingList(store, parent), m_store(store), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("macLoadList"));
    fitRows();
    watch.connect(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Navigation))
            showSelection(m_store.state().mainSelection);
        if (aspects.testFlag(StoreAspect::Config))
            refresh();
    });
    refresh();
    markRowsShowOnly(); // a row shows its page
}

void MacLoadList::refresh()
{
    // The function must be set when the list is made, as the constructor already calls it through
    // refresh.
    rows().setRows(MacRows::load(m_inputs()));
    showSelection(m_store.state().mainSelection);
}

} // namespace tavrin
