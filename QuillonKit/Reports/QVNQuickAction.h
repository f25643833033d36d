#pragma once

// The one-tap kinds of a quick report, which the service drafts from a screenshot.

#include "common/EnumText.h"

#include <utility>

namespace tavrin::quillon {

enum class QVNQuickAction { broken, confusing, looksBroken, missing };

} // namespace tavrin::quillon

template <>
struct tavrin::EnumText<tavrin::quillon::QVNQuickAction> {
    static constexpr std::pair<tavrin::quillon::QVNQuickAction, const char*> values[] = {
        {tavrin::quillon::QVNQuickAction::broken, "broken"},
        {tavrin::quillon::QVNQuickAction::confusing, "confusing"},
        {tavrin::quillon::QVNQuickAction::looksBroken, "looks_broken"},
        {tavrin::quillon::QVNQuickAction::missing, "missing"},
    };
};
