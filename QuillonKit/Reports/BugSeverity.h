#pragma once

// How severe the tester judges a reported fault. Written on the wire as its raw text.

#include "common/EnumText.h"

#include <utility>

namespace tavrin::quillon {

enum class BugSeverity { critical, high, medium, low };

} // namespace tavrin::quillon

template <>
struct tavrin::EnumText<tavrin::quillon::BugSeverity> {
    static constexpr std::pair<tavrin::quillon::BugSeverity, const char*> values[] = {
        {tavrin::quillon::BugSeverity::critical, "critical"},
        {tavrin::quillon::BugSeverity::high, "high"},
        {tavrin::quillon::BugSeverity::medium, "medium"},
        {tavrin::quillon::BugSeverity::low, "low"},
    };
};
