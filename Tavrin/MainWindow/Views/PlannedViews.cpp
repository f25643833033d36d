#include "Tavrin/MainWindow/Views/PlannedViews.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <map>

namespace tavrin {

namespace {

using Entries = std::map<MainList, MainListEntry>;

// The rows of the lists whose features are still to come: the list column shows their
// catalogue subtitle and the detail column its empty state.
void placeRows(Entries& entries)
{
    using enum MainList;
    const std::pair<MainList, SidebarSection> rows[] = {
        {Todos, SidebarSection::Today},      {Abraeumen, SidebarSection::CleanUp}, {OhneGit, SidebarSection::CleanUp},
        {Cloudflare, SidebarSection::Cloud}, {Mail, SidebarSection::Mail},
    };
    for (const auto& [list, section] : rows)
        entries[list].section = section;
}

// What reads the store alone: the header actions of to-dos and mail.
void addStoreReadings(Entries& entries, WibbeltStore& store)
{
    // To-dos open the goals calendar.
    entries[MainList::Todos].headerActions = [&store] {
        return std::vector{
            HeaderAction::selecting(store, QStringLiteral("Calendar…"), MainRoute::of(RouteKind::Calendar))};
    };

    // To-dos are not kept yet: their list has nothing to list.
    entries[MainList::Todos].emptyLine = [](const QDateTime&) {
        return std::optional<ListEmptyLine>(
            {QStringLiteral("Nothing to do. A to-do can come from a mail, a day in the calendar or here."),
             QStringLiteral("checkmark.circle")});
    };
}

} // namespace

void registerPlannedViews(MainRegistry& registry)
{
    Entries entries;
    placeRows(entries);
    addStoreReadings(entries, registry.store());
    for (auto& [list, entry] : entries)
        registry.addList(list, std::move(entry));
}

} // namespace tavrin
