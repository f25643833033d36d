/*
 * Maps each text style to its size and weight. Headline and body share the size 13 and differ by
 * weight alone, while footnote, caption and caption2 are the same 10.
 */
#include "Tavrin/DesignKit/TextStyle.h"

namespace tavrin::TextStyles {

TextStyleMetrics metrics(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle:
        return {26, false};
    case TextStyle::title:
        return {22, false};
    case TextStyle::title2:
        return {17, false};
    case TextStyle::title3:
        return {15, false};
    case TextStyle::headline:
        return {13, true};
    case TextStyle::subheadline:
        return {11, false};
    case TextStyle::body:
        return {13, false};
    case TextStyle::callout:
        return {12, false};
    case TextStyle::footnote:
        return {10, false};
    case TextStyle::caption:
        return {10, false};
    case TextStyle::caption2:
        return {10, false};
    }
    // A value outside the enumerators gets the body metrics.
    return {13, false};
}

} // namespace tavrin::TextStyles
