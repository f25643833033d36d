#pragma once

// Ends processes the user chose to stop, through ProcessEnd: SIGTERM, up to 3 s to end, then
// SIGKILL for the ones left. Each process is checked right before each signal against how it
// was measured (its start and command line), so that an id another program took over in
// between, or a process that became another program, is never signalled. A load group's stop
// never reaches this program, process ids below 2, kernel threads, another user's processes or
// processes under an agent or editor session. Functions without state; the stops block.

#include "Tavrin/Hygiene/LoadWatch.h"
#include "common/ProcessEnd.h"

#include <optional>
#include <stop_token>
#include <sys/types.h>

namespace tavrin::ProcessStop {

// What is known of one process right before it is signalled.
struct Candidate {
    qint64 pid = 0;
    std::optional<LoadWatch::ProcessIdentity> now; // none: gone, a kernel thread or unreadable
    std::optional<uid_t> owner; // the real user
    bool underSession = false;
};

using ProcessEnd::Check;
using ProcessEnd::Ending;
using ProcessEnd::ownerOf;
using ProcessEnd::stopChecked;
using ProcessEnd::Timing;

// Explained as safe to stop, not started by a session, and with processes: the page offers it.
bool offered(const LoadWatch::Group& group);
// Whether `candidate` is still the group's process as measured and still one this program may end.
bool mayStop(const LoadWatch::Group& group, const Candidate& candidate, qint64 self, uid_t user);
// True when every chosen process has ended; false when none could be chosen or one is left.
bool stop(const LoadWatch::Group& group, std::stop_token stop = {}, Timing timing = {});

} // namespace tavrin::ProcessStop
