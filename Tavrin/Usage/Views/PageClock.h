#pragma once

#include <QDateTime>

#include <functional>

namespace tavrin {

// The time the agent pages draw their texts at and hand to the store's operations.
using PageClock = std::function<QDateTime()>;

} // namespace tavrin
