/*
 * Builds a short history of usage shares for each tool, window and reset hour, and extends a
 * straight line through its last hour to the point where the share reaches 100 %. The caller owns
 * the map and passes the time in, so nothing here reads a clock or keeps state between calls.
 */
#include "Tavrin/Usage/LimitTrail.h"

#include <algorithm>
#include <cmath>

namespace tavrin::ClaudeUsage {

namespace {

constexpr qint64 paceSpanSeconds = 3600;
constexpr qint64 freshSampleSeconds = 1800;
constexpr double shortestSpanMinutes = 10;

} // namespace

QString sampleKey(const Reading& reading, const QString& tool)
{
    return tool + u':' + enumToString(reading.window) + u':' + QString::number(resetHour(reading.resetsAt));
}

void recordSamples(SampleTrails& trails, const Limits& limits, const QString& tool, const QDateTime& now)
{
    QStringList current;
    for (const Reading& reading : limits.readings)
        current << sampleKey(reading, tool);
    const QString prefix = tool + u':';
    // The colon in the prefix keeps a tool whose name merely starts like this one out of the
    // sweep. An empty list of readings leaves no current key, so all of this tool's trails go.
    trails.removeIf(
        [&](const auto& entry) { return entry.key().startsWith(prefix) && !current.contains(entry.key()); });

    const QDateTime oldest = now.addSecs(-sampleKeptSeconds);
    for (size_t i = 0; i < limits.readings.size(); ++i) {
        const Reading& reading = limits.readings[i];
        const QString& key = current[qsizetype(i)];
        std::vector<Sample> samples = trails.value(key);
        std::erase_if(samples, [&](const Sample& sample) { return sample.at < oldest; });
        if (samples.empty() || samples.back().at != reading.capturedAt)
            samples.push_back({reading.capturedAt, reading.percent});
        trails.insert(key, std::move(samples));
    }
}

// The pace comes from the first and last recent samples alone. 40 % at 12:00 and 60 % at 12:40
// make 0.5 points a minute, so 80 minutes from 12:40, or 70 when asked at 12:50.
std::optional<double> minutesToLimit(const std::vector<Sample>& samples, const QDateTime& now)
{
    std::vector<Sample> recent;
    std::copy_if(samples.begin(), samples.end(), std::back_inserter(recent),
                 [&](const Sample& sample) { return sample.at.secsTo(now) <= paceSpanSeconds; });
    std::stable_sort(recent.begin(), recent.end(), [](const Sample& a, const Sample& b) { return a.at < b.at; });
    if (recent.empty())
        return std::nullopt;
    const Sample& first = recent.front();
    const Sample& last = recent.back();
    const double spanMinutes = double(first.at.msecsTo(last.at)) / 60000.0;
    // The minimum span and the required rise also keep both divisions below away from zero.
    if (last.percent >= 100 || last.at.secsTo(now) > freshSampleSeconds || spanMinutes < shortestSpanMinutes
        || last.percent <= first.percent)
        return std::nullopt;
    const double perMinute = (last.percent - first.percent) / spanMinutes;
    const double sinceLast = double(last.at.msecsTo(now)) / 60000.0;
    return std::max(0.0, (100 - last.percent) / perMinute - sinceLast);
}

} // namespace tavrin::ClaudeUsage
