#pragma once

// The badges the main window's lists share, over plain readings: a count, and for the lists
// whose features are still to come the machine's state and the cloud findings. A feature with
// a badge of its own words it beside its lists (the goals' and to-dos' in Goals/GoalBadges, the
// month's costs in Projects/CostRadar).

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/MainWindow/MacLevel.h"
#include "Tavrin/MainWindow/SidebarHint.h"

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
    bool loadIsHigh = false; // busy for long enough to hint
    bool cpuHigh = false; // the processors' last reading is at or above the gauge's line
    bool underLoad = false; // the background service holds its runs back for the machine's sake
    // For the sidebar's machine line: the fullest volume's free bytes as written ("41.2 GB")
    // and Codex's limits beside Claude's.
    std::optional<QString> worstDiskFree;
    std::optional<ClaudeUsage::Limits> codexLimits;
    // For the This Computer list's storage header: the fullest volume's name and its bytes free
    // and in all, and what the storage advice could free.
    std::optional<QString> worstDiskName;
    qint64 worstDiskFreeBytes = 0;
    qint64 worstDiskTotalBytes = 0;
    qint64 adviceBytes = 0;
};
// Whichever of the agent limit, storage, memory or load is worst; "calm" when none is.
SidebarHint machine(const MachineReadings& readings);

// "…" while the first scan runs, else the findings that are not quiet, as an alert.
std::optional<SidebarHint> cloudflare(bool scanning, bool snapshot, qsizetype findings);

} // namespace tavrin::listBadges
