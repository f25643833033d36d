/*
 * Estimates the time left from the average per finished project: 10 of 40 done in 120 seconds
 * gives 120 / 10 * 30 / 60 = 6 minutes.
 */
#include "Tavrin/Callouts/VocabProgress.h"

#include <cmath>

namespace tavrin {

std::optional<qint64> VocabProgress::minutesLeft(const QDateTime& now) const
{
    if (done <= 0 || done >= total)
        return std::nullopt;
    const double elapsed = double(startedAt.msecsTo(now)) / 1000.0;
    const double minutes = std::ceil(elapsed / double(done) * double(total - done) / 60.0);
    // Holds the result at 1 or more, also when no time has passed or the clock was set back.
    return std::max<qint64>(1, qint64(minutes));
}

} // namespace tavrin
