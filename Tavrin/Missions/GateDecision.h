#pragma once

// The user's answer at a gate of a running mission: go on with the waiting step (or confirm the
// step the agent reported done), skip it, or stop the run.

#include <QMetaType>

namespace tavrin {

enum class GateDecision { approve, userVerified, skip, cancel };

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::GateDecision)
