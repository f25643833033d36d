#pragma once

// The numbers and words of the cockpit's score and radar panels and of its git and next-step
// cards, worked out apart from drawing. Pure.

#include "Tavrin/Records/GitSummary.h"
#include "Tavrin/Records/Report/DimensionScore.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

// One bar of a radar panel: the weakest dimension's bar is orange, the others grey.
struct RadarBar {
    QString key;
    QString label;
    qint64 value = 0;
    QString color;

    bool operator==(const RadarBar&) const = default;
};

// One line of the git card.
struct GitRow {
    QString symbol;
    QString label;
    QString value;

    bool operator==(const GitRow&) const = default;
};

namespace CockpitFigures {

// The fill of a score bar on a track `track` wide: the value's share of 100, never below
// nothing (a negative score draws an empty track); above 100 it runs past the track's end.
double fillWidth(double track, qint64 value);

// The bars of a radar panel in axis order (the maturity order when `order` is absent), from
// the first dimension of each key; the weakest of all dimensions is orange where it has a bar.
std::vector<RadarBar> radarBars(const std::vector<DimensionScore>& dimensions, const std::optional<QStringList>& order);
// "Biggest gap · Tests 20/100".
QString gapTitle(const DimensionScore& weakest);

// The git card's rows; absent git facts give none (the card says "No Git data").
std::vector<GitRow> gitRows(const std::optional<GitSummary>& git);
// How easy it is to get back in: "costly" up to 45, "medium" up to 70 or when unknown, else "easy".
QString reEntryWord(const std::optional<qint64>& resumptionEase);

} // namespace CockpitFigures

} // namespace tavrin
