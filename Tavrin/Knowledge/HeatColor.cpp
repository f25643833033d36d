/*
 * Blends each component between the two end colours; at heat 0.5 red is 0.61, midway between 0.27
 * and 0.95.
 */
#include "Tavrin/Knowledge/HeatColor.h"

#include <algorithm>

namespace tavrin::HeatColor {

HeatRgb at(double h)
{
    const double t = std::clamp(h, 0.0, 1.0);
    return {cool.red + (hot.red - cool.red) * t, cool.green + (hot.green - cool.green) * t,
            cool.blue + (hot.blue - cool.blue) * t};
}

} // namespace tavrin::HeatColor
