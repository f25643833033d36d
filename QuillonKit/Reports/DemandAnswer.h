#pragma once

// The tester's answer to one demand question (would use, pay for, recommend the app).

#include "common/EnumText.h"

#include <utility>

namespace tavrin::quillon {

enum class DemandAnswer { yes, maybe, no };

} // namespace tavrin::quillon

template <>
struct tavrin::EnumText<tavrin::quillon::DemandAnswer> {
    static constexpr std::pair<tavrin::quillon::DemandAnswer, const char*> values[] = {
        {tavrin::quillon::DemandAnswer::yes, "yes"},
        {tavrin::quillon::DemandAnswer::maybe, "maybe"},
        {tavrin::quillon::DemandAnswer::no, "no"},
    };
};
