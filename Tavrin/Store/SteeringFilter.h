#pragma once

// The slices of the steering rows a list or the project table can be narrowed to; the raw
// text is the case name. Which rows each slice holds is the steering feature's business.

#include "common/EnumText.h"

namespace tavrin {

enum class SteeringFilter { None, Klar, Wahrscheinlich, Offen, Entschieden, Aktiv, Archivieren };

template <>
struct EnumText<SteeringFilter> {
    static constexpr std::pair<SteeringFilter, const char*> values[] = {
        {SteeringFilter::None, "none"},
        {SteeringFilter::Klar, "klar"},
        {SteeringFilter::Wahrscheinlich, "wahrscheinlich"},
        {SteeringFilter::Offen, "offen"},
        {SteeringFilter::Entschieden, "entschieden"},
        {SteeringFilter::Aktiv, "aktiv"},
        {SteeringFilter::Archivieren, "archivieren"},
    };
};

} // namespace tavrin
