/*
 * Keeps what features register and hands it out on request. The add methods store entries and
 * factories under their list, route kind, tool or name; the make methods look one up and run it,
 * and a missing entry gives nullptr, an empty value or -1, so callers need not ask first. Most
 * keyed entries are replaced by a later registration with a warning, while steps, machine readings
 * and sections add up. The machine's list is special: its watch also gathers the signals of every
 * machine reading.
 */
#include "Tavrin/MainWindow/Views/MainRegistry.h"

#include "Tavrin/MainWindow/MainWindowLog.h"

#include <QWidget>

#include <algorithm>

namespace tavrin {

namespace {

// Despite its name it replaces an entry already there: a second registration is logged and then
// stands. `what` names the entry in the log.
template <class Map, class Key, class Value>
void insertOnce(Map& map, const Key& key, Value value, const QString& what)
{
    if (map.contains(key))
        qCWarning(lcMainWindow).noquote() << what << QStringLiteral("registered twice: the later one stands");
    map.insert_or_assign(key, std::move(value));
}

} // namespace

MainRegistry::MainRegistry(WibbeltStore& store) : m_store(store)
{
}

void MainRegistry::addList(MainList list, MainListEntry entry)
{
    // Takes in the watches of readings registered so far; addMachineReading brings later ones to
    // the stored entry. So the list and its readings can be registered in either order.
    if (list == MainList::Mac)
        entry.watch.also(m_machineWatch);
    insertOnce(m_lists, list, std::move(entry), QStringLiteral("List ") + mainLists::rawValue(list));
}

// Replaces the list's entry without the warning addList gives. The machine's watches are joined
// again because the old entry, which carried them, is overwritten.
void MainRegistry::takeOverList(MainList list, MainListEntry entry)
{
    if (list == MainList::Mac)
        entry.watch.also(m_machineWatch);
    m_lists.insert_or_assign(list, std::move(entry));
}

void MainRegistry::addMachineReading(MachineReading reading, ListWatch watch)
{
    m_machineReadings.push_back(std::move(reading));
    // Two places need the watch: the machine's list if it is already registered, and
    // m_machineWatch for an entry that addList or takeOverList stores later.
    if (const auto machine = m_lists.find(MainList::Mac); machine != m_lists.end())
        machine->second.watch.also(watch);
    m_machineWatch.also(watch);
}

void MainRegistry::readMachine(listBadges::MachineReadings& readings) const
{
    // All readings write into the same object in the order registered, so a later one can
    // overwrite what an earlier one set.
    for (const MachineReading& reading : m_machineReadings)
        reading(readings);
}

void MainRegistry::addPage(RouteKind kind, PageFactory factory)
{
    // makePage looks up tool routes among the tools and not in m_pages, so a page stored here
    // under Tool would never be made.
    Q_ASSERT_X(kind != RouteKind::Tool, "MainRegistry::addPage", "tool pages are registered with addTool");
    if (m_pages.contains(kind))
        qCWarning(lcMainWindow).noquote()
            << QStringLiteral("Route kind %1 registered twice: the later one stands").arg(int(kind));
    m_pages[kind] = std::move(factory);
}

void MainRegistry::addPageBar(RouteKind kind, PageFactory factory)
{
    if (m_pageBars.contains(kind))
        qCWarning(lcMainWindow).noquote()
            << QStringLiteral("Page bar of route kind %1 registered twice: the later one stands").arg(int(kind));
    m_pageBars[kind] = std::move(factory);
}

void MainRegistry::addPageShown(RouteKind kind, std::function<void()> step)
{
    // Steps for one kind add up and run in the order added; nothing is replaced.
    m_pageShown[kind].push_back(std::move(step));
}

void MainRegistry::addTool(MainTool tool, MainToolEntry entry)
{
    insertOnce(m_tools, tool, std::move(entry), QStringLiteral("Tool ") + mainTools::rawValue(tool));
}

void MainRegistry::addToolbarAction(ToolbarEntry entry)
{
    m_toolbar.push_back(std::move(entry));
}

bool MainRegistry::askNewGoalForProject(const QUuid& project) const
{
    // False tells the caller that nobody answers such requests; true means only that the request
    // was passed on.
    if (!m_newGoalForProject)
        return false;
    m_newGoalForProject(project);
    return true;
}

void MainRegistry::addRefreshStep(const QString& name, MainWindowStore::Step step)
{
    // Only kept here; the step takes effect once connectRefreshSteps hands it to a window.
    m_steps.emplace_back(name, std::move(step));
}

const MainListEntry* MainRegistry::list(MainList list) const
{
    const auto found = m_lists.find(list);
    // Points at the stored entry itself, not a copy: registering the list again changes what the
    // pointer shows.
    return found == m_lists.end() ? nullptr : &found->second;
}

std::vector<MainList> MainRegistry::lists() const
{
    std::vector<MainList> lists;
    for (const auto& [list, entry] : m_lists)
        lists.push_back(list);
    return lists;
}

bool MainRegistry::hasPage(RouteKind kind) const
{
    return m_pages.contains(kind);
}

std::vector<std::pair<MainTool, const MainToolEntry*>> MainRegistry::tools() const
{
    std::vector<std::pair<MainTool, const MainToolEntry*>> tools;
    // The pointers lead into the registry, so they must not be used after it is gone.
    for (const auto& [tool, entry] : m_tools)
        tools.emplace_back(tool, &entry);
    return tools;
}

std::map<MainList, SidebarSection> MainRegistry::sidebarSections() const
{
    std::map<MainList, SidebarSection> sections;
    for (const auto& [list, entry] : m_lists) {
        // Lists without a section are left out, so a missing key means no sidebar row.
        if (entry.section)
            sections.emplace(list, *entry.section);
    }
    return sections;
}

QWidget* MainRegistry::makePage(RouteKind kind, const QString& parameter) const
{
    if (kind == RouteKind::Tool) {
        const std::optional<MainTool> tool = mainTools::fromRawValue(parameter);
        // An unknown parameter and an unregistered tool both end at m_tools.end(); they and a tool
        // without a page factory give nullptr.
        const auto found = tool ? m_tools.find(*tool) : m_tools.end();
        return found == m_tools.end() || !found->second.page ? nullptr : found->second.page();
    }
    const auto found = m_pages.constFind(kind);
    return found == m_pages.constEnd() ? nullptr : (*found)(parameter);
}

QWidget* MainRegistry::makePageBar(RouteKind kind, const QString& parameter) const
{
    const auto found = m_pageBars.constFind(kind);
    return found == m_pageBars.constEnd() ? nullptr : (*found)(parameter);
}

QWidget* MainRegistry::makeList(MainList list) const
{
    // The parameter hides the method of the same name, hence `this->`.
    const MainListEntry* entry = this->list(list);
    return entry && entry->widget ? entry->widget() : nullptr;
}

ListText MainRegistry::text(MainList list, const QDateTime& now) const
{
    const MainListEntry* entry = this->list(list);
    return entry && entry->text ? entry->text(now) : ListText();
}

qsizetype MainRegistry::rowCount(MainList list, const QDateTime& now) const
{
    const MainListEntry* entry = this->list(list);
    // -1 means not counted, as distinct from 0, a counted list with no rows.
    return entry && entry->rowCount ? entry->rowCount(now) : -1;
}

std::vector<HeaderAction> MainRegistry::headerActions(MainList list) const
{
    const MainListEntry* entry = this->list(list);
    return entry && entry->headerActions ? entry->headerActions() : std::vector<HeaderAction>();
}

std::optional<ListEmptyLine> MainRegistry::emptyLine(MainList list, const QDateTime& now) const
{
    const MainListEntry* entry = this->list(list);
    // A list with a widget gets no line from here, even when its entry has one.
    if (!entry || entry->widget || !entry->emptyLine)
        return std::nullopt;
    return entry->emptyLine(now);
}

void MainRegistry::listShown(MainList list) const
{
    if (const MainListEntry* entry = this->list(list); entry && entry->shown)
        entry->shown();
}

void MainRegistry::pageShown(RouteKind kind) const
{
    // value() returns a copy, empty for a kind without steps, so a step that registers another for
    // this kind does not disturb the loop.
    for (const auto& step : m_pageShown.value(kind))
        step();
}

void MainRegistry::connectRefreshSteps(MainWindowStore& window) const
{
    // The steps are copied and stay here, so a window built later can be connected as well.
    for (const auto& [name, step] : m_steps)
        window.setRefreshStep(name, step);
}

void MainRegistry::addDailyCheckStep(const QString& name, DailyCheck::Step step)
{
    // Goes straight to the store's daily check, so unlike refresh steps it needs no connecting
    // later.
    m_store.dailyCheck().setStep(name, std::move(step));
}

void MainRegistry::addSettingsPane(SettingsSection section, std::function<QWidget*()> factory)
{
    // Copied first, because the section is moved away in the call that also needs its key.
    const QString raw = section.raw;
    insertOnce(m_settingsPanes, raw, SettingsPane{std::move(section), std::move(factory)},
               QStringLiteral("Settings pane ") + raw);
}

void MainRegistry::addSection(CompositePage page, CompositeSection section)
{
    std::vector<CompositeSection>& sections = m_sections[page];
    // Keeps the sections sorted by order, with equals in the order registered: into 10, 20, 20 a
    // new 10 goes second and a new 20 goes last. makeSections relies on this sorting.
    const auto place = std::upper_bound(sections.begin(), sections.end(), section.order,
                                        [](int order, const CompositeSection& other) { return order < other.order; });
    sections.insert(place, std::move(section));
}

std::vector<ListRowSection*> MainRegistry::makeListSections(MainList list, QObject* parent) const
{
    std::vector<ListRowSection*> sections;
    const auto found = m_listSections.find(list);
    if (found == m_listSections.end())
        return sections;
    // Each call makes new sections and gives every factory the same parent. Results are not
    // checked for null.
    for (const ListSectionFactory& make : found->second)
        sections.push_back(make(parent));
    return sections;
}

void MainRegistry::addAction(const QString& name, BridgeAction action)
{
    insertOnce(m_actions, name, std::move(action), QStringLiteral("Action ") + name);
}

void MainRegistry::addBridge(const BridgeFeature& feature)
{
    if (feature.actions) {
        // The actions can be moved out because the returned collection is a temporary. Going
        // through addAction gives a name used twice the usual warning.
        for (auto& [name, action] : feature.actions(m_store))
            addAction(name, std::move(action));
    }
    if (feature.writeKeys) {
        const WibbeltStore& store = m_store;
        // The writer is copied, so `feature` may go after this call; the store is held by
        // reference and must outlive the snapshot keys. Writers get it as const, to read only.
        addSnapshotKeys([&store, write = feature.writeKeys](QMap<QString, QString>& snapshot, const QDateTime& now) {
            write(snapshot, store, now);
        });
    }
}

void MainRegistry::addNavigation(const QString& route, Navigation navigation)
{
    insertOnce(m_navigations, route, std::move(navigation), QStringLiteral("Navigation ") + route);
}

void MainRegistry::runStartSteps() const
{
    for (const auto& step : m_startSteps)
        step();
}

std::vector<std::shared_ptr<void>> MainRegistry::runLaunchSteps(NotificationCenter& notifications) const
{
    std::vector<std::shared_ptr<void>> kept;
    for (const LaunchStep& step : m_launchSteps) {
        // What a step returns lives as long as the caller holds the returned vector; steps that
        // return null leave nothing in it.
        if (std::shared_ptr<void> held = step(notifications))
            kept.push_back(std::move(held));
    }
    return kept;
}

std::vector<SettingsSection> MainRegistry::settingsSections() const
{
    std::vector<SettingsSection> sections;
    for (const auto& [raw, pane] : m_settingsPanes)
        sections.push_back(pane.section);
    // Stable, so panes of equal order keep the sequence in which the map lists them.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const SettingsSection& a, const SettingsSection& b) { return a.order < b.order; });
    return sections;
}

QWidget* MainRegistry::makeSettingsPane(const QString& raw) const
{
    const auto found = m_settingsPanes.find(raw);
    return found == m_settingsPanes.end() || !found->second.make ? nullptr : found->second.make();
}

std::vector<QWidget*> MainRegistry::makeSections(CompositePage page, const QString& parameter,
                                                 SectionOrders orders) const
{
    std::vector<QWidget*> widgets;
    const auto found = m_sections.find(page);
    if (found == m_sections.end())
        return widgets;
    for (const CompositeSection& section : found->second) {
        // The range includes `from` and excludes `to`: from 10 to 20 takes 10 and 15 but not 20.
        // Adjoining ranges therefore split a page without making a section twice.
        if (section.order < orders.from || section.order >= orders.to)
            continue;
        // A factory may return null when it has nothing for this parameter; the section is then
        // left out.
        if (QWidget* widget = section.make(parameter))
            widgets.push_back(widget);
    }
    return widgets;
}

} // namespace tavrin
