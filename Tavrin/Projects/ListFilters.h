#pragma once

// The project list's own narrowing, as the page holds it: started from the store's table
// request, then changed by the toolbar, the funnel bar and the steering bar. Never written
// back into the request.

#include "Tavrin/Records/PortfolioDecision.h"
#include "Tavrin/Store/MainTableRequest.h"
#include "Tavrin/Store/SourceFilter.h"
#include "Tavrin/Store/SteeringFilter.h"

#include <QString>

#include <optional>

namespace tavrin {

struct ListFilters {
    SteeringFilter steering = SteeringFilter::None;
    std::optional<PortfolioDecision::Verdict> verdict;
    QString search;
    bool hideRetired = true;
    std::optional<QString> folder; // a watch folder's name; absent: all folders
    SourceFilter source = SourceFilter::Local;

    static ListFilters from(const MainTableRequest& request);
    bool operator==(const ListFilters&) const = default;
};

} // namespace tavrin
