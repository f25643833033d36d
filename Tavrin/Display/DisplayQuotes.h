#pragma once

// The quote of the quarter hour on the e-ink display: thirteen quotes in a fixed order, one per
// quarter hour of UTC, so every push within a quarter hour shows the same one and the order
// repeats every 3 h 15 min. Pure.

#include <QDateTime>
#include <QString>

#include <array>

namespace tavrin::DisplayQuotes {

struct Quote {
    QString text;
    QString author;
    bool operator==(const Quote&) const = default;
};

const std::array<Quote, 13>& all();

// The index of the quarter hour that holds `now`, 0 to 12; moments before 1970 count back
// from 0 the same way (12 just before the epoch).
int indexAt(const QDateTime& now);
const Quote& current(const QDateTime& now);

} // namespace tavrin::DisplayQuotes
