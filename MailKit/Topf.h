#pragma once

// The inbox bucket of one mail: an answer is due, a notice, can go, or already answered.

#include "common/EnumText.h"

#include <utility>

namespace tavrin::mail {

enum class Topf { antwort, hinweis, weg, erledigt };

} // namespace tavrin::mail

template <>
struct tavrin::EnumText<tavrin::mail::Topf> {
    static constexpr std::pair<tavrin::mail::Topf, const char*> values[] = {
        {tavrin::mail::Topf::antwort, "antwort"},
        {tavrin::mail::Topf::hinweis, "hinweis"},
        {tavrin::mail::Topf::weg, "weg"},
        {tavrin::mail::Topf::erledigt, "erledigt"},
    };
};
