/*
 * Uses the gray tint itself as the mark of no concern, with no separate flag.
 */
#include "Tavrin/DesignKit/GaugeReading.h"

#include "Tavrin/DesignKit/Color.h"

namespace tavrin {

GaugeReading GaugeReading::absent()
{
    return GaugeReading{QStringLiteral("—"), std::nullopt, Color::systemGray()};
}

bool GaugeReading::isConcern() const
{
    return tint != Color::systemGray();
}

} // namespace tavrin
