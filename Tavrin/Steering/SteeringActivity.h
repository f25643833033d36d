#pragma once

// The projects' activity as the steering knows it, for the activity feed and its neighbours:
// the GitHub inventory and the agent sessions from the steering's sources, and each cached
// project with its dates and the steering state of its row.

#include "Tavrin/ReadModel/ActivityReading.h"

#include <QDateTime>

#include <functional>

namespace tavrin {

class SteeringRowCache;
class SteeringSources;
class WibbeltStore;

class SteeringActivity final : public ActivityReading {
public:
    using Clock = std::function<QDateTime()>;

    // `clock` is the steering's, read at each call.
    SteeringActivity(const WibbeltStore& store, const Clock& clock, const SteeringSources& sources,
                     const SteeringRowCache& rows);
    SteeringActivity(const SteeringActivity&) = delete;
    SteeringActivity& operator=(const SteeringActivity&) = delete;
    ~SteeringActivity() = default;

    const std::vector<InventoryRepo>& githubInventory() const override;
    const QHash<QString, QDateTime>& claudeActivity() const override;
    std::vector<ActivityLocal> activityLocals() const override;

private:
    const WibbeltStore& m_store;
    const Clock& m_clock;
    const SteeringSources& m_sources;
    const SteeringRowCache& m_rows;
};

} // namespace tavrin
