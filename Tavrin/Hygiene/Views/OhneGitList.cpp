/*
 * Fills a selectable list from the hygiene state's folders and keeps its highlight on the store's
 * main selection. Two signals drive it: a changed folder result rebuilds the rows, while a
 * navigation change only moves the highlight.
 */
#include "Tavrin/Hygiene/Views/OhneGitList.h"

#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/Views/OhneGitRows.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"

namespace tavrin {

OhneGitList::OhneGitList(WibbeltStore& store, HygieneStore& hygiene, QWidget* parent)
    : SelectingList(store, parent), m_store(store), m_hygiene(hygiene)
{
    setObjectName(QStringLiteral("ohneGitList"));
    connect(&hygiene, &HygieneStore::foldersWithoutGitChanged, this, &OhneGitList::refresh);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Navigation))
            showSelection(m_store.state().mainSelection);
    });
    refresh();
    markRowsShowOnly(); // a row shows its folder
}

void OhneGitList::refresh()
{
    const HygieneState& state = m_hygiene.state();
    rows().setRows(OhneGitRows::rows(state.foldersWithoutGit, state.foldersSearched, locations::homeDir()));
    // New rows are in place first, so the selection is applied to what is now listed.
    showSelection(m_store.state().mainSelection);
}

} // namespace tavrin
