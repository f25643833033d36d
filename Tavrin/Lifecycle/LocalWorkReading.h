#pragma once

// What reading a folder's local work gave: the counts, or why there are none.

#include "Tavrin/ReadModel/LocalWork.h"

#include <QString>

#include <optional>

namespace tavrin {

struct LocalWorkReading final {
    // Absent when git does not answer, could not run, or a count stays unknown.
    std::optional<SteeringEngine::LocalWork> work;
    // "git could not run in … (why)" where git could not run; empty where it ran.
    QString gitCouldNotRun;

    bool operator==(const LocalWorkReading&) const = default;
};

} // namespace tavrin
