#pragma once

// The processor load from the kernel's /proc/loadavg: the one-, five- and fifteen-minute load
// averages, and the share of the processors busy over the last minute. The parser is pure;
// the reader is a function so that tests hand in a fixture text.

#include <QByteArray>

#include <functional>
#include <optional>

namespace tavrin::LoadAverage {

struct Averages {
    double oneMinute = 0;
    double fiveMinutes = 0;
    double fifteenMinutes = 0;

    bool operator==(const Averages&) const = default;
};

using Reader = std::function<std::optional<QByteArray>()>;
Reader procReader();

// Absent when the first three fields are not non-negative numbers.
std::optional<Averages> parse(const QByteArray& loadavg);
// The one-minute load over the processor count, capped at 1; absent without a reading or
// processors.
std::optional<double> cpuShare(const std::optional<Averages>& averages, int processors);
// The share now, from the reader and the machine's processor count.
std::optional<double> currentCpuShare(const Reader& reader = procReader());

} // namespace tavrin::LoadAverage
