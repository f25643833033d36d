/*
 * Turns the report entries into list rows and rebuilds them when the configuration or the remote
 * cards change. A change of navigation alone moves the selection without rebuilding.
 */
#include "Tavrin/Rovivo/Views/BerichtList.h"

#include "Tavrin/Rovivo/RemoteCardFeed.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

BerichtList::BerichtList(WibbeltStore& store, QWidget* parent) : SelectingList(store, parent), m_store(store)
{
    connect(&store, &WibbeltStore::changed, this, &BerichtList::storeChanged);
    // The connection is made only here, so a feed must already be in the store for its changes to
    // refresh this list.
    if (const RemoteCardFeed* feed = store.findSlice<RemoteCardFeed>())
        connect(feed, &RemoteCardFeed::cardsChanged, this, &BerichtList::refresh);
    refresh();
    markRowsShowOnly(); // a row shows its report
}

std::vector<ListRow> BerichtList::linesOf(const std::vector<BerichtEntry>& entries)
{
    std::vector<ListRow> lines;
    for (const BerichtEntry& entry : entries) {
        if (!entry.section.isEmpty())
            lines.push_back(ListRow::section(QStringLiteral("section:") + entry.id, entry.section));
        // The prefixes keep heading and row apart although both carry the entry's id; the bare id
        // goes along as the route.
        lines.push_back(
            ListRow::item(QStringLiteral("row:") + entry.id, entry.title, entry.subtitle, std::nullopt, entry.id));
    }
    return lines;
}

void BerichtList::refresh()
{
    const std::vector<BerichtEntry> entries = BerichtEntry::entries(m_store.state().config.maintenance,
                                                                    RemoteCardFeed::of(m_store), m_store.now());
    rows().setRows(linesOf(entries));
    setFirstRoute(entries.empty() ? std::nullopt : std::optional(entries.front().id));
    // Comes after the rows are replaced, so the selection is applied to the new ones.
    showSelection(m_store.state().mainSelection);
}

void BerichtList::storeChanged(StoreAspects aspects)
{
    if (aspects.testFlag(StoreAspect::Config))
        refresh();
    if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

} // namespace tavrin
