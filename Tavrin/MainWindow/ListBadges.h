#pragma once

// The badge vocabulary of the main window's lists, over plain readings: a count, the machine's
// state, the soonest goal, the to-dos due, the cloud findings and the month's costs. A feature
// picks the one its list needs when it registers the list; the lists whose features are still
// to come find theirs here.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/MainWindow/MacLevel.h"
#include "Tavrin/MainWindow/SidebarHint.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::listBadges {

// A count as a badge; absent or zero gives none.
std::optional<SidebarHint> count(std::optional<qsizetype> value, bool alert = false);

// What the machine's badge reads: the agent limits, storage, memory and load.
struct MachineReadings {
    std::optional<MacLevel> worstDisk; // absent: no disk report or no volume
    MacLevel memoryPressure = MacLevel::Ok;
    std::optional<ClaudeUsage::Limits> claudeLimits;
    bool loadIsHigh = false;
};
// Whichever of the agent limit, storage, memory or load is worst; "calm" when none is.
SidebarHint machine(const MachineReadings& readings);

// The state of the soonest open goal on a day.
struct GoalStatus {
    enum class Kind { Open, Overdue, Reached };
    Kind kind = Kind::Open;
    qint64 daysLeft = 0; // for an open goal
};
// "overdue", "today", "1 day", "5 days"; none without an open goal.
std::optional<SidebarHint> soonestGoal(const std::optional<GoalStatus>& goal);

// The to-dos: how many are due today or earlier, how many of those before today (by the user's
// calendar, which the feature knows), and how many are open.
struct Todos {
    qsizetype due = 0;
    qsizetype overdue = 0;
    qsizetype open = 0;
};
// The number due (an alert when one is overdue), else the number open.
std::optional<SidebarHint> todos(const Todos& todos);

// "…" while the first scan runs, else the findings that are not quiet, as an alert.
std::optional<SidebarHint> cloudflare(bool scanning, bool snapshot, qsizetype findings);

// The month's costs of paid services; none at zero.
std::optional<SidebarHint> monthlyCost(std::optional<double> euros);
// An amount in euros as the cost radar writes it: "€12", "€1,234.50".
QString euro(double amount);

} // namespace tavrin::listBadges
