#pragma once

// The kind of the running or last project scan.

#include "common/EnumText.h"

namespace tavrin {

enum class ScanMode { Git, Ai };

template <>
struct EnumText<ScanMode> {
    static constexpr std::pair<ScanMode, const char*> values[] = {{ScanMode::Git, "git"}, {ScanMode::Ai, "ai"}};
};

} // namespace tavrin
