#pragma once

// The mission records' writes, one at a time. The pool runs the writes of one record on
// whichever threads are free, so two writes handed over one after the other can land in either
// order. Here they take turns, and a run's write carries the run's stop token and is dropped
// once the run was stopped: a cancel stops the run before it hands over its own write, so the
// cancel's record is never overwritten by a save the stopped run had on its way. Shared with
// the pool's jobs; any thread, blocking.

#include "Tavrin/Records/Mission.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Records/WibbeltData.h"

#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>

namespace tavrin {

class MissionRecordWrites final {
public:
    using Write = std::function<WibbeltData(const ProjectScanner::DiscoveredProject&, const Mission&)>;

    // `write` stores one mission in its project's record, returns the record as written and
    // throws when it cannot.
    explicit MissionRecordWrites(Write write);

    // Stores `mission` unless `stop` was requested by the time its turn came: the record as
    // written, absent when nothing was written. Throws what the write throws.
    std::optional<WibbeltData> write(const ProjectScanner::DiscoveredProject& project, const Mission& mission,
                                     const std::stop_token& stop = {});

private:
    std::mutex m_turn;
    const Write m_write;
};

} // namespace tavrin
