#pragma once

// The host application's own state for live snapshots: a process-wide slot the host fills at
// launch and the live link reads when it builds a snapshot. The function runs on the GUI thread,
// may throw, and answers an undefined value when it has nothing to say. Reading and writing the
// slot are safe from any thread.

#include <QJsonValue>

#include <functional>

namespace tavrin::quillon {

using LiveStateProvider = std::function<QJsonValue()>;

namespace liveState {

void setProvider(LiveStateProvider provider);
// A copy of the function in the slot; empty when none is set.
LiveStateProvider provider();

} // namespace liveState

} // namespace tavrin::quillon
