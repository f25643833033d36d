#pragma once

// The thought map's pins: the callouts that carry a place, grouped into cells of 1/750 of a
// degree on each side (about 148 m north to south). Pure, callable from any thread.

#include "portfolio-library/Callouts/Find.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::thoughtMap {

struct Pin {
    std::vector<Find> finds; // newest first; never empty
    double latitude = 0; // the plain mean of the callouts' latitudes
    double longitude = 0;

    // The cell key of the mean position, which lies in the group's own cell.
    QString id() const;
    bool operator==(const Pin&) const = default;
};

// "floor(lat·750),floor(lon·750)"; none for a place off the globe (not finite, latitude beyond
// ±90 or longitude beyond ±180), which the map leaves out.
std::optional<QString> cellKey(double latitude, double longitude);

// One pin per occupied cell, the pins with the most callouts first, then the one whose newest
// callout is newer. Every status counts.
std::vector<Pin> pins(const std::vector<Find>& finds);

// The overview's summary: "5 thoughts in 2 places".
QString summary(const std::vector<Pin>& pins);
// The place name of the pin's newest callout; empty when it has none.
QString placeName(const Pin& pin);
// The place name, else the mean position with three decimals ("52.516, 13.378").
QString placeLabel(const Pin& pin);

// A line of the side column: a place of the overview, or a callout of the picked place. The key
// names it across updates: "place:" and the pin's id, or "callout:" and the callout's id.
struct SideLine {
    QString key;
    QString title;
    // The grey line below the title: the place's newest callout, or when the callout came.
    QString detail;
    // The place's number of callouts; empty for a callout.
    QString count;
    // What choosing it does: pick the place (its pin's id), or open the callout (its route).
    std::optional<QString> place;
    std::optional<QString> calloutRoute;

    bool operator==(const SideLine&) const = default;
};
// The overview's lines, one per pin in the pins' order.
std::vector<SideLine> placeLines(const std::vector<Pin>& pins);
// The picked place's lines, one per callout, newest first.
std::vector<SideLine> calloutLines(const Pin& pin);

} // namespace tavrin::thoughtMap
