/*
 * Looks up each entry's path in the baseline and words a line when the gain reaches the threshold.
 */
#include "Tavrin/Maintenance/StarJumps.h"

namespace tavrin::starJumps {

QStringList alerts(const QMap<QString, qint64>& baseline, const std::vector<StarEntry>& current, qint64 threshold)
{
    QStringList lines;
    for (const StarEntry& entry : current) {
        const auto before = baseline.constFind(entry.path);
        if (before == baseline.constEnd())
            continue;
        // With a baseline of 40, 52 stars and a threshold of 10, the gain of 12 gives a line; 49
        // stars give none.
        const qint64 gain = entry.stars - *before;
        if (gain >= threshold) {
            lines << QStringLiteral("⭐ ") + entry.name + QStringLiteral(": +") + QString::number(gain)
                    + QStringLiteral(" stars since last quarter — someone out there is interested");
        }
    }
    return lines;
}

} // namespace tavrin::starJumps
