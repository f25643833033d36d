#pragma once

// Which of the machine's findings belong to one retired project: the agent settings files, apps
// and launch jobs inside its folder (but not inside a project nested in it), those that name it
// when its name is unique, its dormant developer items, its build leftovers. Filters reports
// already in memory and touches no file, so a page may ask on every redraw.

#include "Tavrin/Config/WatchFolder.h"
#include "Tavrin/Hygiene/FreigabenReport.h"
#include "Tavrin/Leftovers/ProjectAttachments.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace tavrin::AttachmentsGathering {

// The reports the findings come from; each may be missing, which reads as nothing found.
struct Reports {
    const AgentRights::Report* agentRights = nullptr;
    const Freigaben::Report* freigaben = nullptr;
    const Autostart::Report* autostart = nullptr;
    const DevSpace::Report* devSpace = nullptr;
    const DiskWatch::Report* disk = nullptr;
};

// The path is the folder itself or lies below it.
bool inside(const QString& path, const QString& folder);

// The package for `item` among all steering rows: for the given verdict, else the item's own
// decision that still counts; none without a verdict or for one to continue. The cloud traces
// are the caller's scan of the folder.
std::optional<ProjectAttachments::Package> attachments(const SteeringItem& item, const std::vector<SteeringItem>& all,
                                                       const Reports& reports, std::vector<CloudTrace> cloud,
                                                       std::optional<PortfolioDecision::Verdict> verdict,
                                                       const QDateTime& now);

// The adviser may run for a project unless the innermost watch folder holding it has it off.
bool advisorAllowed(const QString& path, const std::vector<WatchFolder>& folders);

} // namespace tavrin::AttachmentsGathering
