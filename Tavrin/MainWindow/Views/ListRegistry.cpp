/*
 * Keeps one entry of optional callbacks per list and answers each query by looking up the entry
 * and calling the matching callback. A missing entry or callback gives a neutral result, so
 * callers need no check of their own beforehand. Machine readings are kept apart from the entries,
 * but their watches are merged into the This Computer entry, whichever of the two is registered
 * first.
 */
#include "Tavrin/MainWindow/Views/ListRegistry.h"

#include "Tavrin/MainWindow/Views/RegisterOnce.h"

namespace tavrin {

void ListRegistry::add(MainList list, MainListEntry entry)
{
    // Brings in the watches of readings registered before this entry; addMachineReading() covers
    // those that come later.
    if (list == MainList::Mac)
        entry.watch.also(m_machineWatch);
    registerOnce(m_lists, list, std::move(entry), QStringLiteral("List ") + mainLists::rawValue(list));
}

void ListRegistry::takeOver(MainList list, MainListEntry entry)
{
    if (list == MainList::Mac)
        entry.watch.also(m_machineWatch);
    // Nothing of the former entry survives, so whatever should stay must already be in the new
    // one.
    m_lists.insert_or_assign(list, std::move(entry));
}

void ListRegistry::addMachineReading(MachineReading reading, ListWatch watch)
{
    m_machineReadings.push_back(std::move(reading));
    // An entry already present gets the watch here; the merged copy below is for one added or
    // taken over afterwards. Leaving out either would make the result depend on registration
    // order.
    if (const auto machine = m_lists.find(MainList::Mac); machine != m_lists.end())
        machine->second.watch.also(watch);
    m_machineWatch.also(watch);
}

// The pointer leads into the map: registering other lists leaves it valid, but replacing this
// list's entry changes what it points at.
const MainListEntry* ListRegistry::entry(MainList list) const
{
    const auto found = m_lists.find(list);
    return found == m_lists.end() ? nullptr : &found->second;
}

std::vector<MainList> ListRegistry::all() const
{
    std::vector<MainList> lists;
    for (const auto& [list, entry] : m_lists)
        lists.push_back(list);
    return lists;
}

std::map<MainList, SidebarSection> ListRegistry::sidebarSections() const
{
    std::map<MainList, SidebarSection> sections;
    for (const auto& [list, entry] : m_lists) {
        if (entry.section)
            sections.emplace(list, *entry.section);
    }
    return sections;
}

QWidget* ListRegistry::makeWidget(MainList list) const
{
    const MainListEntry* found = entry(list);
    return found && found->widget ? found->widget() : nullptr;
}

ListText ListRegistry::text(MainList list, const QDateTime& now) const
{
    const MainListEntry* found = entry(list);
    return found && found->text ? found->text(now) : ListText();
}

qsizetype ListRegistry::rowCount(MainList list, const QDateTime& now) const
{
    const MainListEntry* found = entry(list);
    // −1 keeps "not counted" apart from 0, a counted list that has no rows.
    return found && found->rowCount ? found->rowCount(now) : -1;
}

std::vector<HeaderAction> ListRegistry::headerActions(MainList list) const
{
    const MainListEntry* found = entry(list);
    return found && found->headerActions ? found->headerActions() : std::vector<HeaderAction>();
}

std::optional<ListEmptyLine> ListRegistry::emptyLine(MainList list, const QDateTime& now) const
{
    const MainListEntry* found = entry(list);
    // A widget takes precedence: its list gets no line from here, even when a callback for one is
    // registered.
    if (!found || found->widget || !found->emptyLine)
        return std::nullopt;
    return found->emptyLine(now);
}

void ListRegistry::shown(MainList list) const
{
    if (const MainListEntry* found = entry(list); found && found->shown)
        found->shown();
}

std::vector<ListRowSection*> ListRegistry::makeRowSections(MainList list, QObject* parent) const
{
    std::vector<ListRowSection*> sections;
    const auto found = m_rowSections.find(list);
    if (found == m_rowSections.end())
        return sections;
    // The factories run anew on each call, so two widgets of the same list do not share sections
    // through this registry.
    for (const RowSectionFactory& make : found->second)
        sections.push_back(make(parent));
    return sections;
}

void ListRegistry::readMachine(listBadges::MachineReadings& readings) const
{
    // All readings write into the same object, so a later one sees, and can overwrite, what an
    // earlier one set.
    for (const MachineReading& reading : m_machineReadings)
        reading(readings);
}

} // namespace tavrin
