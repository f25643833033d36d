/*
 * Turns the text of /proc/loadavg into a processor share: a reader fetches it, parse() takes the
 * three averages and cpuShare() divides the first by the thread count.
 */
#include "Tavrin/Platform/LoadAverage.h"

#include "Tavrin/Platform/ProcText.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace tavrin::LoadAverage {

Reader procReader()
{
    return [] { return ProcText::read(QStringLiteral("/proc/loadavg")); };
}

std::optional<Averages> parse(const QByteArray& loadavg)
{
    const QList<QByteArray> fields = loadavg.simplified().split(' ');
    if (fields.size() < 3)
        return std::nullopt;
    double values[3] = {};
    for (int at = 0; at < 3; ++at) {
        bool ok = false;
        values[at] = fields.at(at).toDouble(&ok);
        if (!ok || values[at] < 0 || !std::isfinite(values[at]))
            return std::nullopt;
    }
    return Averages{values[0], values[1], values[2]};
}

std::optional<double> cpuShare(const std::optional<Averages>& averages, int processors)
{
    if (!averages || processors <= 0)
        return std::nullopt;
    // On 4 processors a load of 1 gives 0.25; a load of 6 gives 1.5, capped to 1.
    return std::min(1.0, averages->oneMinute / processors);
}

std::optional<double> currentCpuShare(const Reader& reader)
{
    const std::optional<QByteArray> text = reader();
    return cpuShare(text ? parse(*text) : std::nullopt, QThread::idealThreadCount());
}

} // namespace tavrin::LoadAverage
