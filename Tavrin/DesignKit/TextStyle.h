#pragma once

// The named text styles of the interface. Linux has no preferred text styles, so each style
// has a fixed size and weight at the standard text size. Sizes are design points, which are
// logical pixels (see Typography.h).

namespace tavrin {

enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    subheadline,
    body,
    callout,
    footnote,
    caption,
    caption2,
};

struct TextStyleMetrics {
    double pointSize = 13;
    bool bold = false;

    bool operator==(const TextStyleMetrics&) const = default;
};

namespace TextStyles {

// The size at scale 1 (logical pixels) and whether the style is bold.
TextStyleMetrics metrics(TextStyle style);

} // namespace TextStyles

} // namespace tavrin
