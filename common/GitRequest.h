#pragma once

// The request form of every git call: git found through the tool locator, run in the folder
// given with -C, under the shared gate and one time-out.

#include "common/ProcessRequest.h"

#include <chrono>

namespace tavrin::GitRequest {

inline constexpr std::chrono::seconds timeout{30};

// `git -C folder arguments…`. Throws LaunchError when no git is found.
ProcessRequest make(const QString& folder, const QStringList& arguments);

} // namespace tavrin::GitRequest
