#pragma once

// The five sort kinds, each with its Gmail label under "Automatisch/", in the order in which the
// sort page shows them and a run processes them.

#include "common/EnumText.h"

#include <QString>

#include <array>
#include <utility>

namespace tavrin::mail {

enum class Art { Werbung, Newsletter, Social, Foren, Dienste };

constexpr std::array<Art, 5> alleArten{Art::Werbung, Art::Newsletter, Art::Social, Art::Foren, Art::Dienste};

// "Automatisch/", the prefix of every label the library gives.
QString sortierPrefix();

// The label of a kind: the prefix and the kind's name.
QString labelVon(Art art);

} // namespace tavrin::mail

template <>
struct tavrin::EnumText<tavrin::mail::Art> {
    static constexpr std::pair<tavrin::mail::Art, const char*> values[] = {
        {tavrin::mail::Art::Werbung, "Werbung"}, {tavrin::mail::Art::Newsletter, "Newsletter"},
        {tavrin::mail::Art::Social, "Social"},   {tavrin::mail::Art::Foren, "Foren"},
        {tavrin::mail::Art::Dienste, "Dienste"},
    };
};
