/*
 * Keeps one process-wide function behind a mutex: setProvider replaces it and provider returns a
 * copy, so a caller runs the function after the lock is released.
 */
#include "QuillonKit/Live/LiveStateProvider.h"

#include <mutex>

namespace tavrin::quillon::liveState {

namespace {

std::mutex& slotMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Every access must hold slotMutex, because assigning a std::function while another thread copies
// it is a data race.
LiveStateProvider& slot()
{
    static LiveStateProvider provider;
    return provider;
}

} // namespace

void setProvider(LiveStateProvider provider)
{
    std::lock_guard lock(slotMutex());
    slot() = std::move(provider);
}

LiveStateProvider provider()
{
    std::lock_guard lock(slotMutex());
    return slot();
}

} // namespace tavrin::quillon::liveState
