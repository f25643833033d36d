#pragma once

// The figures of the panel's Decide Today card: how many proposals wait, of how many rows,
// what is due today, whether Today has more to show, how many proposals would delete, the
// decided share for the bar, the offer line and the title. Pure.

#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/SteeringDigests/DecisionCard.h"

#include <QString>

namespace tavrin {

struct CardFigures {
    qsizetype pending = 0;
    qsizetype decided = 0;
    qsizetype total = 0;
    qsizetype today = 0;
    bool more = false;
    qsizetype deletable = 0;
    double decidedShare = 0; // 0 without rows
    QString offerLine;
    QString title;

    static CardFigures make(const DecisionCard& card, const PanelToday& today, const std::vector<SteeringItem>& items,
                            const QDateTime& now);

    bool operator==(const CardFigures&) const = default;
};

} // namespace tavrin
