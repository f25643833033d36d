#pragma once

// The one thread on which every QtKeychain job of the process runs. QtKeychain queues its jobs in a
// process-wide object that must stay on one thread, so every keychain user posts its jobs here.

#include "common/EventLoopThread.h"

namespace tavrin {

EventLoopThread& keychainThread();

} // namespace tavrin
