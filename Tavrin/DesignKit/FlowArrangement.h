#pragma once

// Where a flow layout puts its children: left to right at their ideal sizes, wrapping onto a
// new line when the next child would pass the available width. Pure, so that the rules are
// tested without widgets.

#include <QSizeF>

#include <optional>
#include <vector>

namespace tavrin::FlowArrangement {

// One placed child, relative to the layout's origin.
struct Row {
    int index = 0;
    double minX = 0;
    double minY = 0;
    double maxY = 0;

    bool operator==(const Row&) const = default;
};

// `width` absent: unlimited, every child on one line. A child starts a new line when it would
// pass the width and is not the first of its line, so a child wider than the width sits alone.
// A new line starts below the tallest child of the line before, `spacing` further down.
std::vector<Row> arrange(std::optional<double> width, const std::vector<QSizeF>& sizes, double spacing);

// The proposed width (0 when none) and the bottom of the lowest child (0 without children).
QSizeF sizeThatFits(std::optional<double> width, const std::vector<QSizeF>& sizes, double spacing);

} // namespace tavrin::FlowArrangement
