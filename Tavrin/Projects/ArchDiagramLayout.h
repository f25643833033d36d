#pragma once

// Where the architecture map puts its bands and arrows. Bands stack from the top in report
// order, 18 points apart, each padded 10 points around its label and its wrapped module chips
// (6 points below the label); an arrow for an edge runs from the middle of the source band's
// bottom to the middle of the target band's top, only downwards. The chips' own wrapping is
// the flow layout's; this takes each band's measured label and chip-block heights.

#include "Tavrin/Records/Report/ArchEdge.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace tavrin::ArchDiagramLayout {

inline constexpr double bandSpacing = 18;
inline constexpr double bandPadding = 10;
inline constexpr double labelToChips = 6;

// What one band holds, measured: its label's height and the height of its wrapped chips
// (0 when the layer has no modules: the band then holds its label only).
struct BandContent {
    QString label;
    double labelHeight = 0;
    double chipsHeight = 0;
};

struct Band {
    QString label;
    QRectF frame;
    QRectF labelRect;
    // Empty when the layer has no modules.
    QRectF chipsRect;

    bool operator==(const Band&) const = default;
};

// A cubic connector from `start` to `end` and an open chevron ending at `end`.
struct Arrow {
    QPointF start;
    QPointF control1;
    QPointF control2;
    QPointF end;
    QPointF headLeft;
    QPointF headRight;

    bool operator==(const Arrow&) const = default;
};

// The bands at `width` from y = 0.
std::vector<Band> bands(const std::vector<BandContent>& contents, double width);
// The height of the stacked bands (0 without bands).
double height(const std::vector<Band>& bands);
// One arrow per edge that can be drawn, in edge order: both labels name a band (the first
// band of a label, where two share it) and the target lies more than 4 points below the
// source. Two edges between the same bands give two equal arrows.
std::vector<Arrow> arrows(const std::vector<Band>& bands, const std::vector<ArchEdge>& edges);
// "Architecture map: 4 layers, 3 connections": every layer and edge, drawn or not.
QString accessibleName(size_t layers, size_t edges);

} // namespace tavrin::ArchDiagramLayout
