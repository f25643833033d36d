/*
 * Computes the share of memory in use from the text of /proc/meminfo. memoryInUse() gets that text
 * from its reader and hands it to shareInUse(), which looks up two fields by name; a missing piece
 * at any stage leaves the result absent.
 */
#include "Tavrin/Platform/MemoryInfo.h"

#include "Tavrin/Platform/ProcText.h"

#include <QList>

#include <algorithm>

namespace tavrin::MemoryInfo {

namespace {

// The kibibytes of a "Name:   12345 kB" line.
std::optional<qint64> field(const QByteArray& meminfo, const QByteArray& name)
{
    for (const QByteArray& line : meminfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The whole name must match, so "MemTotal" is not found in a longer name. The first match
        // decides, even when its number is malformed.
        if (colon < 0 || line.left(colon) != name)
            continue;
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const qint64 value = parts.value(0).toLongLong(&ok);
        return ok && value >= 0 ? std::optional(value) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

Reader procReader()
{
    return [] { return ProcText::read(QStringLiteral("/proc/meminfo")); };
}

std::optional<double> shareInUse(const QByteArray& meminfo)
{
    const std::optional<qint64> total = field(meminfo, "MemTotal");
    const std::optional<qint64> available = field(meminfo, "MemAvailable");
    if (!total || !available || *total == 0)
        return std::nullopt;
    // Total 16000 and available 4000 give 0.75; available above total counts as nothing used.
    const double used = double(*total - std::min(*available, *total));
    return std::clamp(used / double(*total), 0.0, 1.0);
}

std::optional<double> memoryInUse(const Reader& reader)
{
    const std::optional<QByteArray> text = reader();
    return text ? shareInUse(*text) : std::nullopt;
}

} // namespace tavrin::MemoryInfo
