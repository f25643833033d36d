#pragma once

// The heat scale of the capability treemap and of the knowledge map's legend: from a cool
// slate to a hot orange, blended linearly in sRGB. Plain components so that the scale is
// shared by code without a GUI; views make a QColor of it.

namespace tavrin {

struct HeatRgb {
    double red = 0;
    double green = 0;
    double blue = 0;

    bool operator==(const HeatRgb&) const = default;
};

namespace HeatColor {

inline constexpr HeatRgb cool{0.27, 0.31, 0.42};
inline constexpr HeatRgb hot{0.95, 0.46, 0.15};

// The colour at heat `h` (0 cool … 1 hot), clamped to that range.
HeatRgb at(double h);

} // namespace HeatColor

} // namespace tavrin
