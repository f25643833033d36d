#include "Tavrin/Steering/Views/VerdictList.h"

#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/Views/VerdictListRows.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/Views/MainSelection.h"

namespace tavrin {

VerdictList::VerdictList(SteeringStore& steering, MainList list, QWidget* parent)
    : RowListView(parent), m_steering(steering), m_list(list)
{
    WibbeltStore& store = steering.store();
    connect(&steering, &SteeringStore::changed, this, &VerdictList::refresh);
    if (list == MainList::Alle) { // the search text is navigation; the documents it matches, the search's
        connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
            if (aspects.testFlag(StoreAspect::Navigation))
                refresh();
        });
        connect(&store.search(), &SearchStore::changed, this, &VerdictList::refresh);
    }
    connect(this, &RowListView::quickChosen, this, &VerdictList::quickChoice);
    refresh();
    mainSelection::follow(*this, store);
}

void VerdictList::refresh()
{
    const auto& items = m_steering.steeringItems();
    const StoreState& state = m_steering.store().state();
    const VerdictListRows::Inputs inputs{items, m_steering.now(), state.config.maxActiveProjects, state.mainSearch,
                                         m_steering.store().search().state().searchDocs};
    rows().setRows(VerdictListRows::rows(m_list, inputs));
    m_firstRow = VerdictListRows::firstRoute(m_list, rows().rows(), items);
}

void VerdictList::quickChoice(const QString& key, PortfolioDecision::Verdict verdict,
                              const std::optional<QString>& mergeInto)
{
    const auto& items = m_steering.steeringItems();
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&key](const SteeringItem& row) { return VerdictListRows::keyOf(row.id) == key; });
    if (item == items.end())
        return;
    // The neighbour in the list as drawn before the decision moves the row away.
    const std::optional<QString> neighbour = VerdictListRows::neighbourRoute(rows().rows(), key);
    m_steering.choose(*item, verdict, mergeInto);
    if (m_list == MainList::Unentschieden)
        m_steering.store().setMainSelection(neighbour); // none when the row was the last
}

} // namespace tavrin
