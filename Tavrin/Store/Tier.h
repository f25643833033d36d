#pragma once

// How far a project has been analysed: found, rated once, or analysed in depth.

#include "common/EnumText.h"

namespace tavrin {

enum class Tier { Discovered, Triaged, Deep };

template <>
struct EnumText<Tier> {
    static constexpr std::pair<Tier, const char*> values[] = {
        {Tier::Discovered, "Entdeckt"}, {Tier::Triaged, "Bewertet"}, {Tier::Deep, "Tief"}};
};

} // namespace tavrin
