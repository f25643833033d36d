#pragma once

// The lists of the catalogue as the features show them (MainListEntry), the rows a feature adds
// to another's list, and what the features know of the machine, which the This Computer list
// (MainList::Mac) reads and follows.

#include "Tavrin/MainWindow/ListBadges.h"
#include "Tavrin/MainWindow/ListText.h"
#include "Tavrin/MainWindow/ListWatch.h"
#include "Tavrin/MainWindow/SidebarGroups.h"
#include "Tavrin/MainWindow/Views/HeaderAction.h"
#include "Tavrin/MainWindow/Views/ListEmptyLine.h"
#include "Tavrin/MainWindow/Views/MainListEntry.h"
#include "Tavrin/Store/MainList.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace tavrin {

class ListRowSection;

class ListRegistry final {
public:
    // Rows of a feature in another feature's list (ListRowSection), made for each widget of it.
    using RowSectionFactory = std::function<ListRowSection*(QObject* parent)>;
    // What a feature knows of the machine (a volume's level, the memory pressure), added to
    // the readings of the machine's badge and gauges.
    using MachineReading = std::function<void(listBadges::MachineReadings& readings)>;

    ListRegistry() = default;
    ListRegistry(const ListRegistry&) = delete;
    ListRegistry& operator=(const ListRegistry&) = delete;

    // A second registration of the same list replaces the first and says so in the log: two
    // features claiming one list is a mistake.
    void add(MainList list, MainListEntry entry);
    // A feature replaces the entry of a list it extends (the sessions, This Computer), built
    // over the entry it read with entry(): no warning.
    void takeOver(MainList list, MainListEntry entry);
    void addRowSection(MainList list, RowSectionFactory make) { m_rowSections[list].push_back(std::move(make)); }
    // Readings apply in the order registered; `watch` names the signals after which one reads
    // differently, which the This Computer list then follows too.
    void addMachineReading(MachineReading reading, ListWatch watch);

    // The entry of a list; nullptr when nobody registered it.
    const MainListEntry* entry(MainList list) const;
    // Every registered list, in catalogue order.
    std::vector<MainList> all() const;
    // The sidebar group of each list that has a row.
    std::map<MainList, SidebarSection> sidebarSections() const;
    // A new widget without parent, or nullptr.
    QWidget* makeWidget(MainList list) const;
    // The texts of a list; nothing for a list without them.
    ListText text(MainList list, const QDateTime& now) const;
    // The list's rows; −1 for a list that is not counted.
    qsizetype rowCount(MainList list, const QDateTime& now) const;
    std::vector<HeaderAction> headerActions(MainList list) const;
    // The empty line of a list without a widget; nothing for one that has a widget or none to say.
    std::optional<ListEmptyLine> emptyLine(MainList list, const QDateTime& now) const;
    // Starts the work registered for a list that just came on screen.
    void shown(MainList list) const;
    // New row sections for a widget of the list, children of `parent`, in the order registered.
    std::vector<ListRowSection*> makeRowSections(MainList list, QObject* parent) const;
    // `readings` with every feature's reading applied.
    void readMachine(listBadges::MachineReadings& readings) const;
    // The signals of every machine reading registered so far.
    const ListWatch& machineWatch() const { return m_machineWatch; }

private:
    std::map<MainList, MainListEntry> m_lists;
    std::map<MainList, std::vector<RowSectionFactory>> m_rowSections;
    std::vector<MachineReading> m_machineReadings;
    ListWatch m_machineWatch;
};

} // namespace tavrin
