/*
 * Wraps the entry already registered for MainList::Mac: its widget, row count and shown hook are
 * captured first and then called from the functions that replace them, so the usage list becomes
 * one fold among five. Each fold pairs a widget built at once with functions that run later and
 * read the registry or the HygieneStore anew on each call, so no reading is stored here. Those
 * functions hold references, so the registry, its store and the HygieneStore must outlive both the
 * entry and the list.
 */
#include "Tavrin/Hygiene/Views/ThisComputerList.h"

#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/MacAreaStore.h"
#include "Tavrin/Hygiene/Views/MacAreasList.h"
#include "Tavrin/Hygiene/Views/MacFoldList.h"
#include "Tavrin/Hygiene/Views/MacLoadList.h"
#include "Tavrin/MainWindow/CompositePage.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QVBoxLayout>

namespace tavrin {

namespace {

// Starts from empty readings at each call and lets the registered lists fill them in, so a value
// nobody reports keeps its default.
listBadges::MachineReadings readingsOf(const MainRegistry& registry)
{
    listBadges::MachineReadings readings;
    registry.lists().readMachine(readings);
    return readings;
}

// Two kinds of absence end the same way: no limits read yet, and limits that have no worst one,
// both give nullopt.
template <typename Limits>
std::optional<double> worstOf(const std::optional<Limits>& limits)
{
    const auto worst = limits ? limits->worst() : std::nullopt;
    return worst ? std::optional(worst->percent) : std::nullopt;
}

// Needs the share and the name together: the storage fold's key dereferences the name after
// checking only this result.
std::optional<MacAreaStatus::Volume> worstVolume(const listBadges::MachineReadings& readings)
{
    if (!readings.worstDisk || !readings.worstDiskName)
        return std::nullopt;
    return MacAreaStatus::Volume{readings.worstDiskFreeBytes, readings.worstDiskTotalBytes, *readings.worstDisk};
}

// The storage area's rows: the sections the other features add (the disk's own first).
QWidget* stacked(const std::vector<QWidget*>& sections)
{
    // The column is made without a parent, and adding the sections to its layout makes them its
    // children, so they are deleted with it.
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* section : sections) {
        if (auto* list = qobject_cast<RowListView*>(section))
            list->fitRows();
        layout->addWidget(section);
    }
    return column;
}

std::vector<MacFoldList::Fold> folds(MainRegistry& registry, HygieneStore& hygiene, QWidget* usageList)
{
    WibbeltStore& store = registry.store();
    // Capturing this reference by reference binds the registry itself, not the local name, so the
    // functions stay valid after this one returns.
    const MainRegistry& readings = registry;
    std::vector<MacFoldList::Fold> made;
    made.push_back({MacArea::load,
                    new MacLoadList(
                        store, [&registry] { return thisComputerLoad(registry); }, registry.lists().machineWatch()),
                    [&readings] {
                        const listBadges::MachineReadings read = readingsOf(readings);
                        return MacAreaStatus::load(read.memoryPressure, read.cpuHigh);
                    },
                    [] { return std::optional(QStringLiteral("mac:memory")); }});
    // Without a usage entry usageList is null; the cast then gives null as well and the fit is
    // skipped.
    if (auto* list = qobject_cast<RowListView*>(usageList))
        list->fitRows();
    made.push_back({MacArea::limits, usageList,
                    [&readings] {
                        const listBadges::MachineReadings read = readingsOf(readings);
                        return MacAreaStatus::limits(worstOf(read.claudeLimits), worstOf(read.codexLimits));
                    },
                    [] { return std::optional(QStringLiteral("claude:limits")); }});
    made.push_back({MacArea::storage, stacked(registry.sections().make(CompositePage::ThisComputer, QString())),
                    [&readings] {
                        const listBadges::MachineReadings read = readingsOf(readings);
                        return MacAreaStatus::storage(worstVolume(read), read.adviceBytes);
                    },
                    [&readings]() -> std::optional<QString> {
                        // One set of readings serves both the check and the name, so the name is
                        // there whenever the check passes. A worst disk named "Data" gives the key
                        // "vol:Data".
                        const listBadges::MachineReadings read = readingsOf(readings);
                        return worstVolume(read) ? std::optional(QStringLiteral("vol:") + *read.worstDiskName)
                                                 : std::nullopt;
                    }});
    made.push_back(
        {MacArea::security, new MacAreasList(store, hygiene, MacArea::security),
         [&hygiene] {
             const HygieneState& state = hygiene.state();
             return MacAreaStatus::security({state.freigaben, state.agentRights, state.autostart, hygiene.now()});
         },
         [] { return std::optional(QStringLiteral("sec:freigaben")); }});
    made.push_back({MacArea::machines, new MacAreasList(store, hygiene, MacArea::machines),
                    [&hygiene] {
                        const std::optional<FleetReport>& fleet = hygiene.state().fleet;
                        // Until a fleet report exists the area shows a default status; the fold's
                        // last function is false for the same time.
                        return fleet ? MacAreaStatus::machines(*fleet) : MacAreaStatus{};
                    },
                    [&hygiene]() -> std::optional<QString> {
                        const std::optional<FleetReport>& fleet = hygiene.state().fleet;
                        // An empty report has to be caught as well as an absent one, since front()
                        // on an empty vector is undefined.
                        if (!fleet || fleet->machines.empty())
                            return std::nullopt;
                        return QStringLiteral("fleet:") + fleet->machines.front().name;
                    },
                    [&hygiene] { return hygiene.state().fleet.has_value(); }});
    return made;
}

} // namespace

// The values are passed by position, so their order here must follow that of LoadInputs.
MacRows::LoadInputs thisComputerLoad(const MainRegistry& registry)
{
    const listBadges::MachineReadings readings = readingsOf(registry);
    return {readings.memoryPressure, readings.underLoad, readings.loadIsHigh, readings.cpuHigh};
}

MainListEntry thisComputerEntry(MainRegistry& registry, HygieneStore& hygiene)
{
    WibbeltStore& store = registry.store();
    const MainListEntry* usage = registry.lists().entry(MainList::Mac);
    // A copy, so the registered entry stays as it was. With none registered the functions are
    // empty, which is why each is tested before it is called.
    MainListEntry entry = usage ? *usage : MainListEntry{};
    MacAreaStore& areas = store.attachOnce<MacAreaStore>();
    // The old widget function is copied into the capture before the assignment replaces it;
    // reaching it through the entry would make the function call itself.
    entry.widget = [&registry, &store, &hygiene, &areas, usageWidget = entry.widget]() -> QWidget* {
        auto* list = new MacFoldList(store, areas, folds(registry, hygiene, usageWidget ? usageWidget() : nullptr));
        registry.lists().machineWatch().connect(store, list, [list] { list->refresh(); });
        QObject::connect(&hygiene, &HygieneStore::permissionsChanged, list, &MacFoldList::refresh);
        QObject::connect(&hygiene, &HygieneStore::fleetChanged, list, &MacFoldList::refresh);
        return list;
    };
    // Counts without building a widget: the usage entry's own count plus the selectable security,
    // machine and load rows. With 2 usage rows and 5 selectable among 7 others the result is 7.
    // The load rows come from empty inputs, so their number does not follow the current readings.
    entry.rowCount = [&hygiene, usageRows = entry.rowCount](const QDateTime& now) {
        std::vector<ListRow> rows = MacAreasList::rowsOf(hygiene, MacArea::security);
        std::ranges::move(MacAreasList::rowsOf(hygiene, MacArea::machines), std::back_inserter(rows));
        std::ranges::move(MacRows::load({}), std::back_inserter(rows));
        return (usageRows ? usageRows(now) : 0)
            + qsizetype(std::ranges::count_if(rows, [](const ListRow& row) { return row.selectable(); }));
    };
    // The usage entry's own hook runs first, then both the hygiene store and its running peer are
    // asked for the fleet.
    entry.shown = [&hygiene, usageShown = entry.shown] {
        if (usageShown)
            usageShown();
        hygiene.refreshFleet();
        hygiene.peers().running.refreshFleet();
    };
    // Added to what the copied usage entry already watches, so its own triggers are kept.
    entry.watch.slice(&HygieneStore::permissionsChanged).slice(&HygieneStore::fleetChanged);
    return entry;
}

} // namespace tavrin
