#pragma once

// Background work that must never hold up the user's own: the calling thread is put in the idle
// I/O class (it gets the disk only when nobody else wants it) and at nice 19. Both are settings of
// the one thread on Linux. An unprivileged thread cannot take its priority back, so lower only a
// thread of the background work's own, never a pool thread that later runs other jobs.

namespace tavrin::BackgroundPriority {

// False when either setting was refused (the thread then runs on as it was, or half lowered).
bool lowerCallingThread();

} // namespace tavrin::BackgroundPriority
