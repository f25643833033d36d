#pragma once

// The portfolio's projects as the permission scans read them: each steering row with whether it
// counts as dormant (frozen, or its verdict, decided or else proposed, is anything but continue);
// and the watch folders' paths.

#include "Tavrin/Config/WatchFolder.h"
#include "Tavrin/Hygiene/AgentRightsScan.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace tavrin::HygieneProjects {

bool dormant(const SteeringItem& item, const QDateTime& now);
std::vector<AgentRights::Project> of(const std::vector<SteeringItem>& items, const QDateTime& now);
// Every watch folder's path, enabled or not, in the configured order.
QStringList watchFolderPaths(const std::vector<WatchFolder>& folders);

} // namespace tavrin::HygieneProjects
