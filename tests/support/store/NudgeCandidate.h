#pragma once

// A project the morning nudge may propose, as the comeback ranking hands it over.

#include "Tavrin/Store/PriorityProject.h"

namespace tavrin::test {

// "/p/<name>", eligible, with a reason of its own.
PriorityProject nudgeCandidate(const QString& name);

} // namespace tavrin::test
