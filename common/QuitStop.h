#pragma once

// The application's quit as a stop request that every engine's blocking work honours besides
// its own: the children it waits on are ended, a request under way is aborted and work about
// to start throws Cancelled. The store keeps its slices to the end, so their own stop sources
// are never requested; without this a job (an agent's run, a download) would hold the quit
// until the pool's grace runs out and then be cut off with its child left running.

#include <stop_token>

namespace tavrin::quitStop {

std::stop_token token();
// Requested once as the application quits; the request cannot be taken back.
void request();
inline bool requested()
{
    return token().stop_requested();
}

} // namespace tavrin::quitStop
