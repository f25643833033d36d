#pragma once

// What a caller asks of the project table when it opens it: its initial slice, search text,
// source and verdict filter. The table takes these as starting values; an equal request leaves
// a table the user has since changed as it is, a different one builds a fresh table.

#include "Tavrin/Records/PortfolioDecision.h"
#include "Tavrin/Store/SourceFilter.h"
#include "Tavrin/Store/SteeringFilter.h"

#include <QString>

#include <optional>

namespace tavrin {

struct MainTableRequest {
    SteeringFilter steering = SteeringFilter::None;
    QString search;
    SourceFilter source = SourceFilter::Local;
    std::optional<PortfolioDecision::Verdict> verdict;

    bool operator==(const MainTableRequest&) const = default;
};

size_t qHash(const MainTableRequest& request, size_t seed = 0);

} // namespace tavrin
