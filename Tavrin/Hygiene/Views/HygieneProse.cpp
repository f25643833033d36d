/*
 * Builds a wrapping 12-point label without a parent, so the caller has to place it.
 */
#include "Tavrin/Hygiene/Views/HygieneProse.h"

#include "Tavrin/DesignKit/KitLabel.h"

namespace tavrin {

KitLabel* hygieneProse(const QString& text)
{
    auto* label = new KitLabel(text);
    label->points(12).tone(KitLabel::Tone::secondary).wrapping();
    return label;
}

} // namespace tavrin
