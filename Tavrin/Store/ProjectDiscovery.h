#pragma once

// Finding the project repositories in the enabled watch folders. A project keeps its id for
// as long as its path stays the same; a watch folder that is itself a repository is one
// project carrying the folder's id. A repository that overlapping folders both reach is
// listed once, where it was found first.

#include "Tavrin/Config/WatchFolder.h"
#include "Tavrin/Records/ProjectScanner.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace tavrin {

struct WibbeltConfig;

namespace projectDiscovery {

using DiscoveredProject = ProjectScanner::DiscoveredProject;

// Walks the folders in order; blocking (reads the file system).
std::vector<DiscoveredProject> discover(const std::vector<WatchFolder>& folders,
                                        const std::vector<DiscoveredProject>& previous);
// What keeps enabled watch folders from being searched, for the user to mend: one status
// line naming each folder that is missing, is not a folder or cannot be read, and each
// folder inside them that the search cannot look into; absent when there is none.
// Blocking (reads the file system).
std::optional<QString> folderProblems(const std::vector<WatchFolder>& folders);
// Whether a scheduled scan is due: the application is on, there is a watch folder, and no
// scan ran yet or at least scanIntervalHours whole hours have passed since the last one.
bool shouldScan(const WibbeltConfig& config, const QDateTime& now);

} // namespace projectDiscovery
} // namespace tavrin
