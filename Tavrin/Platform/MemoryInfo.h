#pragma once

// How much of the machine's memory is in use, from the kernel's /proc/meminfo: MemTotal less
// MemAvailable, as a share of MemTotal. The parser is pure; the reader is a function so that
// tests hand in a fixture text.

#include <QByteArray>

#include <functional>
#include <optional>

namespace tavrin::MemoryInfo {

// The text of /proc/meminfo; absent when it cannot be read.
using Reader = std::function<std::optional<QByteArray>()>;
Reader procReader();

// The share 0…1 in use; absent when MemTotal or MemAvailable is missing or malformed, or the
// total is 0.
std::optional<double> shareInUse(const QByteArray& meminfo);
std::optional<double> memoryInUse(const Reader& reader = procReader());

} // namespace tavrin::MemoryInfo
