#pragma once

// What the sidebar and the list column show of the doorman's lists besides their rows: Decide
// Today, Still Running, What You're Working On, Sessions and End of Day. The badge and the live
// subtitle, read from the steering rows and the doorman's state. Pure, so that they are tested
// as tables; Views/DoormanViews.cpp registers them with the main window.

#include "Tavrin/Doorman/Abraeumer.h"
#include "Tavrin/Doorman/Feierabend.h"
#include "Tavrin/Doorman/HeuteModel.h"
#include "Tavrin/Doorman/SessionWatch.h"
#include "Tavrin/MainWindow/SidebarHint.h"
#include "Tavrin/Store/MainList.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;

namespace DoormanLists {

using Rows = std::vector<SteeringItem>;

// What the lists read besides the steering rows.
struct Inputs {
    HeuteModel::Inputs today; // the doorman's matches, the overdue goals and the goals' picks
    std::optional<Abraeumer::Snapshot> running; // dev servers, containers and simulators
    std::vector<SessionWatch::ProjectGroup> workingProjects; // projects with agent sessions
    std::optional<qsizetype> sessionsWaiting; // sessions that have waited ten minutes or more
    std::optional<Feierabend::Report> eveningReport;
    qint64 arbeitDays = 7;

    // The doorman slice's state (when it is attached) and the store's look-back of the work list.
    static Inputs ofStore(const WibbeltStore& store);
};

// heute, laeuft, arbeit, sessions and feierabend.
const std::array<MainList, 5>& lists();

// None for any other list; Decide Today's from `kept` where those hold for the rows at `now`.
std::optional<SidebarHint> badge(MainList list, const Rows& items, const Inputs& inputs, const QDateTime& now,
                                 const SteeringTallies* kept = nullptr);
// Decide Today counts what is decided, the work list names the projects open right now;
// absent where the catalogue's subtitle stands.
std::optional<QString> subtitle(MainList list, const Rows& items, const Inputs& inputs, const QDateTime& now);

} // namespace DoormanLists

} // namespace tavrin
