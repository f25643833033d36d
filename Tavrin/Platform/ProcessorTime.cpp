/*
 * Derives processor load from two readings of the kernel's counters. current() reads and parses
 * one set of running totals; a caller keeps it, takes another later and passes both to
 * busyShare(), earlier one first.
 */
#include "Tavrin/Platform/ProcessorTime.h"

#include "Tavrin/Platform/ProcText.h"

#include <algorithm>
#include <array>

namespace tavrin::ProcessorTime {

namespace {

// user nice system idle iowait irq softirq steal; guest time is already in user and nice.
constexpr int counters = 8;
constexpr int idleAt = 3;
constexpr int ioWaitAt = 4;

} // namespace

Reader procReader()
{
    return [] { return ProcText::read(QStringLiteral("/proc/stat")); };
}

std::optional<Times> parse(const QByteArray& procStat)
{
    const qsizetype end = procStat.indexOf('\n');
    const QList<QByteArray> fields = procStat.left(end < 0 ? procStat.size() : end).simplified().split(' ');
    // The label and eight counters make nine fields at least; further ones are ignored. A per-core
    // label such as "cpu0" does not match.
    if (fields.size() < 1 + counters || fields.first() != "cpu")
        return std::nullopt;
    std::array<quint64, counters> values{};
    for (int at = 0; at < counters; ++at) {
        bool ok = false;
        values[std::size_t(at)] = fields.at(1 + at).toULongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    Times times;
    for (int at = 0; at < counters; ++at) {
        times.total += values[std::size_t(at)];
        if (at != idleAt && at != ioWaitAt)
            times.busy += values[std::size_t(at)];
    }
    return times;
}

std::optional<Times> current(const Reader& reader)
{
    const std::optional<QByteArray> text = reader();
    return text ? parse(*text) : std::nullopt;
}

std::optional<double> busyShare(const Times& before, const Times& after)
{
    // Checked before subtracting, because the unsigned differences would wrap to huge values.
    if (after.total <= before.total || after.busy < before.busy)
        return std::nullopt;
    const double busy = double(after.busy - before.busy);
    // Busy 100 to 150 and total 1000 to 1200 give 50 / 200 = 0.25. The clamp covers idle counters
    // that shrink, which lets busy grow more than total.
    return std::clamp(busy / double(after.total - before.total), 0.0, 1.0);
}

} // namespace tavrin::ProcessorTime
