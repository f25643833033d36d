#pragma once

// Runs a press from the event loop rather than inside the live action, and says when the action
// may answer: when the press has returned, or as soon as the press spins an event loop of its
// own (a menu or a modal dialog that waits for a person), whichever comes first. The action is
// resumed from the event loop too, never from inside the press. GUI thread.

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavrin::quillon {

struct QVNPressRelay {
    // Ends when `press` has returned or is waiting in a loop of its own.
    static QCoro::Task<void> pressFromLoop(std::function<void()> press);
};

} // namespace tavrin::quillon
