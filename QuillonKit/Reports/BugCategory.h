#pragma once

// Which area a reported fault belongs to. Written on the wire as its raw text.

#include "common/EnumText.h"

#include <utility>

namespace tavrin::quillon {

enum class BugCategory { functional, ui, performance, security, compatibility, localization, accessibility };

} // namespace tavrin::quillon

template <>
struct tavrin::EnumText<tavrin::quillon::BugCategory> {
    static constexpr std::pair<tavrin::quillon::BugCategory, const char*> values[] = {
        {tavrin::quillon::BugCategory::functional, "functional"},
        {tavrin::quillon::BugCategory::ui, "ui"},
        {tavrin::quillon::BugCategory::performance, "performance"},
        {tavrin::quillon::BugCategory::security, "security"},
        {tavrin::quillon::BugCategory::compatibility, "compatibility"},
        {tavrin::quillon::BugCategory::localization, "localization"},
        {tavrin::quillon::BugCategory::accessibility, "accessibility"},
    };
};
