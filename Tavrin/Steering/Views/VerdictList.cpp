#include "Tavrin/Steering/Views/VerdictList.h"

#include "Tavrin/Steering/FocusStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/Views/QuickVerdicts.h"
#include "Tavrin/Steering/Views/VerdictListRows.h"
#include "Tavrin/Steering/Views/WorkSteps.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/Views/ChooseFolderPrompt.h"
#include "Tavrin/Store/Views/MainSelection.h"

namespace tavrin {

namespace {

QStringList focusPathsOf(const WibbeltStore& store)
{
    const FocusStore* focus = store.findSlice<FocusStore>();
    return focus ? focus->focusPaths() : QStringList();
}

} // namespace

VerdictList::VerdictList(SteeringStore& steering, MainList list, QWidget* parent)
    : RowListView(parent), m_steering(steering), m_list(list)
{
    WibbeltStore& store = steering.store();
    connect(&steering.rows(), &SteeringRowCache::rowsChanged, this, &VerdictList::refresh);
    connect(&store, &WibbeltStore::changed, this, &VerdictList::storeChanged);
    // All Projects matches the search text against the search documents too, and before the
    // first watch folder invites the user to pick one.
    if (list == MainList::Alle) {
        connect(&store.search(), &SearchStore::docsChanged, this, &VerdictList::refresh);
        ChooseFolderPrompt::attach(*this, store);
    }
    connect(this, &RowListView::quickChosen, this, &VerdictList::quickChoice);
    // Continuing lists the Focus projects first, names each project's open goal and offers the
    // work steps on every row.
    if (list == MainList::Weiter) {
        if (FocusStore* focus = store.findSlice<FocusStore>()) {
            connect(focus, &FocusStore::focusChanged, this, &VerdictList::refreshAll);
            connect(this, &RowListView::actionChosen, this, &VerdictList::workStep);
        }
        steering.notes().watchGoalNotes(this, [this] { refreshAll(); });
    }
    // Stopped projects say what they still cost.
    if (list == MainList::Stopp)
        steering.notes().watchCostNotes(this, [this] { refreshAll(); });
    refresh();
    mainSelection::follow(*this, store);
    markRowsShowOnly(); // a row shows its project
}

// Of the store the rows read the search text (All Projects) and the limit of active projects
// (Continuing); the selection follows by itself (mainSelection::follow).
void VerdictList::storeChanged(StoreAspects aspects)
{
    const StoreState& state = m_steering.store().state();
    const bool searchMoved = m_list == MainList::Alle && aspects.testFlag(StoreAspect::Navigation)
        && state.mainSearch != m_shownSearch;
    const bool limitMoved = m_list == MainList::Weiter && aspects.testFlag(StoreAspect::Config)
        && state.config.maxActiveProjects != m_shownLimit;
    if (searchMoved || limitMoved)
        refresh();
}

void VerdictList::refresh()
{
    if (!refreshChanged())
        refreshAll();
}

// All Projects without a search shows every row in name order: a row whose name stays keeps
// its place, and only its own line can differ.
bool VerdictList::refreshChanged()
{
    const StoreState& state = m_steering.store().state();
    if (m_list != MainList::Alle || !state.mainSearch.isEmpty() || state.mainSearch != m_shownSearch)
        return false;
    const std::optional<QSet<QUuid>> ids = m_steering.rows().changedSince(m_shownVersion);
    if (!ids)
        return false;
    if (!ids->isEmpty()) {
        const QDateTime now = m_steering.now();
        qsizetype redrawn = 0;
        for (const SteeringItem& item : m_steering.rows().steeringItems()) {
            if (!ids->contains(item.id))
                continue;
            const QModelIndex shown = rows().indexOfKey(VerdictListRows::keyOf(item.id));
            if (!shown.isValid() || rows().rowAt(shown.row()).title != item.name)
                return false;
            rows().replaceRow(VerdictListRows::allProjectsRow(item, now));
            if (++redrawn == ids->size())
                break;
        }
    }
    m_shownVersion = m_steering.rows().rowsVersion();
    return true;
}

void VerdictList::refreshAll()
{
    m_shownVersion = m_steering.rows().rowsVersion();
    const auto& items = m_steering.rows().steeringItems();
    const StoreState& state = m_steering.store().state();
    m_shownSearch = state.mainSearch;
    m_shownLimit = state.config.maxActiveProjects;
    const VerdictListRows::Inputs inputs{items,
                                         m_steering.now(),
                                         state.config.maxActiveProjects,
                                         state.mainSearch,
                                         m_steering.store().search().state().searchDocs,
                                         [this](const QString& path) { return m_steering.notes().costHint(path); },
                                         focusPathsOf(m_steering.store()),
                                         [this](const QString& path) { return m_steering.notes().goalNote(path); }};
    rows().setRows(VerdictListRows::rows(m_list, inputs));
    m_firstRow = VerdictListRows::firstRoute(m_list, rows().rows(), items);
}

void VerdictList::quickChoice(const QString& key, const QString& choice)
{
    const auto& items = m_steering.rows().steeringItems();
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&key](const SteeringItem& row) { return VerdictListRows::keyOf(row.id) == key; });
    if (item == items.end())
        return;
    const std::optional<QuickVerdicts::Chosen> chosen = QuickVerdicts::chosen(choice, item->proposal.mergeInto);
    if (!chosen)
        return;
    // The neighbour in the list as drawn before the decision moves the row away.
    const std::optional<QString> neighbour = VerdictListRows::neighbourRoute(rows().rows(), key);
    m_steering.decisions().choose(*item, chosen->verdict, chosen->mergeInto);
    if (m_list == MainList::Unentschieden)
        m_steering.store().setMainSelection(neighbour); // none when the row was the last
}

void VerdictList::workStep(const QString& key, const QString& step)
{
    FocusStore* focus = m_steering.store().findSlice<FocusStore>();
    const auto& items = m_steering.rows().steeringItems();
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&key](const SteeringItem& row) { return VerdictListRows::keyOf(row.id) == key; });
    const std::optional<WorkStepButtons::Step> chosen = WorkStepButtons::stepOf(step);
    if (focus && item != items.end() && chosen)
        WorkSteps::take(*focus, item->id, *chosen);
}

} // namespace tavrin
