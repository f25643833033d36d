/*
 * Maps each tint to a concrete colour; only the secondary tint depends on the palette passed in.
 */
#include "Tavrin/Projects/Views/ReportTintColor.h"

#include "Tavrin/DesignKit/Color.h"

namespace tavrin {

QColor tintColor(ReportTint tint, const QPalette& palette)
{
    switch (tint) {
    case ReportTint::green:
        return Color::systemGreen();
    case ReportTint::orange:
        return Color::systemOrange();
    case ReportTint::red:
        return Color::systemRed();
    case ReportTint::yellow:
        return QColor(0xFF, 0xCC, 0x00);
    case ReportTint::blue:
        return Color::systemBlue();
    case ReportTint::purple:
        return Color::systemPurple();
    case ReportTint::secondary:
        return Color::secondary(palette);
    }
    // Reached only when tint holds a value outside the cases above, which then gets the secondary
    // colour too.
    return Color::secondary(palette);
}

} // namespace tavrin
