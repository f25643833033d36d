#pragma once

// The kit's own thread: one event loop on which every operation of the kit actor runs, so that
// the actor's state is touched by one coroutine at a time and changes only between awaits.
// `onKitThread` carries a call there from any thread with a loop and brings its value or its
// exception back to the caller's thread.

#include "common/CoroutineThread.h"

namespace tavrin::quillon {

CoroutineThread& kitThread();

template <typename Call>
auto onKitThread(Call call)
{
    return kitThread().run(std::move(call));
}

} // namespace tavrin::quillon
