#pragma once

// A score of a project's record: the one its rating gave, else the one its analysis report
// carries (both share the score fields), else none.

#include "Tavrin/Records/WibbeltData.h"

#include <optional>

namespace tavrin {

template <typename Field>
std::optional<qint64> scoreOrReport(const WibbeltData& data, Field WibbeltScore::*field)
{
    if (data.scoring.*field)
        return data.scoring.*field;
    if (data.report)
        return (*data.report).*field;
    return std::nullopt;
}

} // namespace tavrin
