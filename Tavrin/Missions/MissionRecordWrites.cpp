#include "Tavrin/Missions/MissionRecordWrites.h"

#include <utility>

namespace tavrin {

MissionRecordWrites::MissionRecordWrites(Write write) : m_write(std::move(write))
{
}

std::optional<WibbeltData> MissionRecordWrites::write(const ProjectScanner::DiscoveredProject& project,
                                                      const Mission& mission, const std::stop_token& stop)
{
    // The check sits under the same lock as the write: a stop requested before this turn
    // came is seen here, and a write already under way ends before the cancel's begins.
    const std::lock_guard turn(m_turn);
    if (stop.stop_requested())
        return std::nullopt;
    return m_write(project, mission);
}

} // namespace tavrin
