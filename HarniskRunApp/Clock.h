#pragma once

// Where the kit's timed parts (the bucket's de-duplication window, the console logger's burst
// window) read the time; tests hand in a clock they move themselves.

#include "common/Dates.h"

#include <QDateTime>

#include <functional>

namespace tavrin::runapp {

using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return dates::now(); };
}

} // namespace tavrin::runapp
