#pragma once

// How a benchmark prints a ratio: three significant places, two decimals at least ("1.22",
// "54.30", "0.0127"), so that a ratio next to an aim of 0.01 does not read "0.01" whatever it is.

#include <QString>

#include <algorithm>
#include <cmath>

namespace tavrin::bench {

inline QString ratioText(double ratio)
{
    // Below 0.1 each further tenth needs one more decimal.
    const int places = ratio > 0 && std::isfinite(ratio) ? std::max(2, int(std::ceil(-std::log10(ratio))) + 2) : 2;
    return QString::number(ratio, 'f', std::min(places, 8));
}

} // namespace tavrin::bench
