#pragma once

// The machine's processor load: the kernel's own count of the time all processors spent busy
// and in all, from the first line of /proc/stat. Two readings give the share of all cores busy
// between them, every process counted, also those that started or ended in between. The parser
// is pure; the reader is a function so that tests hand in a fixture text.

#include <QByteArray>

#include <functional>
#include <optional>

namespace tavrin::ProcessorTime {

struct Times {
    quint64 busy = 0; // user, nice, system, irq, softirq and steal time
    quint64 total = 0; // busy and idle (idle and waiting for input/output) time

    bool operator==(const Times&) const = default;
};

using Reader = std::function<std::optional<QByteArray>()>;
Reader procReader();

// The "cpu" line's first eight counters; absent when the text does not start with that line
// or a counter is not a whole number.
std::optional<Times> parse(const QByteArray& procStat);
// The times now, from the reader.
std::optional<Times> current(const Reader& reader = procReader());
// The share of all cores busy from `before` to `after`, 0 to 1; absent when no time passed
// or the counters went back (a reading of another boot).
std::optional<double> busyShare(const Times& before, const Times& after);

} // namespace tavrin::ProcessorTime
