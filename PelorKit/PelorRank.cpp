/*
 * Turns the share of discovered features into a rank; names and thresholds run parallel, so one
 * index serves both.
 */
#include "PelorKit/PelorRank.h"

#include <algorithm>
#include <array>

namespace tavrin::PelorRank {

namespace {

// The share of discovered features from which each rank is held.
constexpr std::array<double, 5> thresholds{0.0, 0.2, 0.4, 0.65, 0.9};

} // namespace

const QStringList& names()
{
    static const QStringList all{QStringLiteral("Deckhand"), QStringLiteral("Sailor"), QStringLiteral("Boatswain"),
                                 QStringLiteral("Helmsman"), QStringLiteral("Captain")};
    return all;
}

Rank rank(qint64 found, qint64 of)
{
    // Without features there is no share to divide, so the lowest rank is given.
    if (of <= 0)
        return {names().at(0), names().at(1), 0};
    const double share = double(found) / double(of);
    const size_t top = thresholds.size() - 1;
    if (share >= thresholds[top])
        return {names().at(qsizetype(top)), std::nullopt, 1};
    size_t index = 0;
    for (size_t i = top - 1; i > 0; --i) {
        if (share >= thresholds[i]) {
            index = i;
            break;
        }
    }
    // 7 of 20 is 0.35, past 0.2 but not 0.4: Sailor, with (0.35 - 0.2) / 0.2 = 0.75 of the way to
    // Boatswain. The top rank has returned above, so index + 1 exists.
    const double progress = (share - thresholds[index]) / (thresholds[index + 1] - thresholds[index]);
    return {names().at(qsizetype(index)), names().at(qsizetype(index + 1)), std::clamp(progress, 0.0, 1.0)};
}

} // namespace tavrin::PelorRank
