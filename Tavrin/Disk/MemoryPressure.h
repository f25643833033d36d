#pragma once

// Memory pressure from the kernel's pressure stall information (/proc/pressure/memory): the
// share of the last ten seconds in which tasks waited for memory. Some tasks waiting 10 % of
// the time is tight; all tasks stalled 10 % of the time is critical.

#include "Tavrin/Disk/DiskVolume.h"

#include <QString>

#include <optional>

namespace tavrin::MemoryPressure {

// The level a pressure file's text tells; absent when it holds no "some" line.
std::optional<DiskLevel> parse(const QString& text);
// The level now; absent where the kernel offers no pressure information.
std::optional<DiskLevel> read(const QString& file = QStringLiteral("/proc/pressure/memory"));

} // namespace tavrin::MemoryPressure
