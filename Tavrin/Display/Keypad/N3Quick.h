#pragma once

// The quick actions of the keypad's right round button and its Action dial, in their fixed
// order (positions 0, 1, 2 wherever a key or a step picks one). Raw values as stored.

#include "common/EnumText.h"

#include <QString>

#include <array>

namespace tavrin {

enum class N3Quick { cleanup, trmnl, today };

template <>
struct EnumText<N3Quick> {
    static constexpr std::pair<N3Quick, const char*> values[] = {
        {N3Quick::cleanup, "cleanup"}, {N3Quick::trmnl, "trmnl"}, {N3Quick::today, "today"}};
};

namespace n3Quicks {

inline constexpr std::array<N3Quick, 3> all = {N3Quick::cleanup, N3Quick::trmnl, N3Quick::today};

// "Clean up storage", "Send to TRMNL", "Open Today".
QString title(N3Quick quick);
// Its place in `all`.
int position(N3Quick quick);

} // namespace n3Quicks

} // namespace tavrin
