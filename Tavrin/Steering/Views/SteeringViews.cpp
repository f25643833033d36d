#include "Tavrin/Steering/Views/SteeringViews.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/FocusBridge.h"
#include "Tavrin/Steering/FocusStore.h"
#include "Tavrin/Steering/SteeringBridge.h"
#include "Tavrin/Steering/SteeringLists.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/Views/VerdictGlyph.h"
#include "Tavrin/Steering/Views/VerdictList.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// Sets the table's initial filters, then shows the table full width.
HeaderAction openTable(WibbeltStore& store, QString label, SteeringFilter steering, QString search)
{
    return {std::move(label), [&store, steering, search] {
                MainTableRequest request;
                request.steering = steering;
                request.search = search;
                request.source = SourceFilter::Local;
                request.verdict = std::nullopt;
                store.set(&StoreState::mainTable, request);
                store.setMainSelection(MainRoute::of(RouteKind::Table));
            }};
}

// Each list opens the project table on its own slice; stopped projects ready to be archived
// turn the stopped list's action into the archive slice.
std::vector<HeaderAction> tableActions(WibbeltStore& store, MainList list)
{
    const QString table = QStringLiteral("Table");
    switch (list) {
    case MainList::Weiter:
        return {openTable(store, table, SteeringFilter::Aktiv, {})};
    case MainList::Park:
        return {openTable(store, table, SteeringFilter::Entschieden, QStringLiteral("Park"))};
    case MainList::Stopp: {
        const SteeringStore* steering = store.findSlice<SteeringStore>();
        const qsizetype ready = steering ? qsizetype(steering->rows().readyToArchive().size()) : 0;
        if (ready > 0)
            return {openTable(store, QStringLiteral("Archive ") + QString::number(ready) + QStringLiteral("…"),
                              SteeringFilter::Archivieren, {})};
        return {openTable(store, table, SteeringFilter::Entschieden, QStringLiteral("Stop"))};
    }
    case MainList::Alle:
        return {openTable(store, table, SteeringFilter::None, store.state().mainSearch)};
    default:
        return {};
    }
}

// Continuing, Parked and Stopped show their verdict's glyph in the sidebar.
std::function<QWidget*()> verdictMark(MainList list)
{
    using Verdict = PortfolioDecision::Verdict;
    const auto glyph = [](Verdict verdict) {
        return [verdict]() -> QWidget* { return new VerdictGlyph(verdict, 14); };
    };
    switch (list) {
    case MainList::Weiter:
        return glyph(Verdict::Weiter);
    case MainList::Park:
        return glyph(Verdict::Park);
    case MainList::Stopp:
        return glyph(Verdict::Stopp);
    default:
        return {};
    }
}

// The badge from the counts the steering slice keeps beside its rows.
std::optional<SidebarHint> badgeOf(const WibbeltStore& store, MainList list, const QDateTime& now)
{
    const qint64 limit = store.state().config.maxActiveProjects;
    if (const SteeringStore* steering = store.findSlice<SteeringStore>())
        return SteeringLists::countBadge(list, steering->rows().rowsOn(list, now), limit);
    return SteeringLists::badge(list, steeringItems(store), limit, now);
}

MainListEntry listEntry(WibbeltStore& store, MainList list)
{
    MainListEntry entry;
    entry.section = SidebarSection::Steering;
    entry.sidebarMark = verdictMark(list);
    entry.widget = [&store, list]() -> QWidget* { return new VerdictList(store.slice<SteeringStore>(), list); };
    entry.text = [&store, list](const QDateTime& now) {
        const StoreState& state = store.state();
        return ListText{badgeOf(store, list, now),
                        SteeringLists::subtitle(list, state.config.maxActiveProjects, state.mainSearch)};
    };
    entry.rowCount = [&store, list](const QDateTime& now) {
        return SteeringLists::rowCount(list, steeringItems(store), store.state().mainSearch,
                                       store.search().state().searchDocs, now);
    };
    entry.headerActions = [&store, list] { return tableActions(store, list); };
    // The rows, the limit of active projects (configuration) and the search text.
    entry.watch.follow(&watchSteering).store(StoreAspect::Config).storeValue(&StoreState::mainSearch);
    return entry;
}

} // namespace

void registerSteeringViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.attachSlice<SteeringStore>();
    registry.attachSlice<FocusStore>();
    for (MainList list : SteeringLists::lists())
        registry.lists().add(list, listEntry(store, list));

    // The last agent session of each project, read anew at each showing of the window.
    registry.steps().addRefresh(QStringLiteral("refreshClaudeActivity"), [&store]() -> QCoro::Task<> {
        if (SteeringStore* steering = store.findSlice<SteeringStore>())
            co_await steering->sources().refreshClaudeActivity();
    });

    // Decisions, In Progress and Focus through the automation bridge.
    registry.bridge().add(steeringBridge);
    registry.bridge().add(focusBridge);
}

} // namespace tavrin
