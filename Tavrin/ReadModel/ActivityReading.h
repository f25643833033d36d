#pragma once

// What the activity feed and its neighbours read of the projects' activity beside the steering
// rows: the GitHub inventory as the steering last read it, when the coding agent last worked in
// each project, and the local projects with their dates. The steering feature fills it; a reader
// never reaches that slice.

#include "Tavrin/ReadModel/ActivityLocal.h"
#include "Tavrin/ReadModel/InventoryRepo.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

namespace tavrin {

class ActivityReading {
public:
    // The GitHub inventory as the steering last read it from the lifecycle; empty before then.
    virtual const std::vector<InventoryRepo>& githubInventory() const = 0;
    // Per project path, when the coding agent last wrote a session transcript there.
    virtual const QHash<QString, QDateTime>& claudeActivity() const = 0;
    // The local projects with their dates and steering state, for the activity feed.
    virtual std::vector<ActivityLocal> activityLocals() const = 0;

protected:
    ActivityReading() = default;
    ~ActivityReading() = default;
    ActivityReading(const ActivityReading&) = default;
    ActivityReading& operator=(const ActivityReading&) = default;
};

} // namespace tavrin
