#pragma once

// The steering menu of a local project row: the current proposal, the four verdicts and the
// follow-ups (goal, stopping what runs, costs, undo, delete). The row's context menu is these
// entries; the steering cell's pull-down puts its own title in front. Pure.

#include "Tavrin/Projects/RowMenuEntry.h"
#include "Tavrin/ReadModel/RunningSnapshot.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::RowMenu {

struct Input {
    const SteeringItem& item;
    QDateTime now;
    // What runs on the machine; absent before the first sweep.
    const std::optional<Abraeumer::Snapshot>& running;
    // The providers of the project's costs not yet saved, in the cost book's order.
    QStringList costProviders;
};

std::vector<RowMenuEntry> entries(const Input& input);

// "Proposal: Stop · likely — reason · reason"; the separator stays without reasons.
QString proposalLine(const SteeringEngine::Proposal& proposal);
// Each server as "name :port :port", then "N Docker containers"; empty when nothing runs there.
QString runningList(const Abraeumer::Snapshot& running, const QString& path);

} // namespace tavrin::RowMenu
