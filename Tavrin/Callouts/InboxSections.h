#pragma once

// What the Inbox column lists below its capture field: the callouts waiting for a decision,
// the brand-new ones, the loose thoughts and the last few assigned elsewhere, and the route it
// selects when nothing is selected. Pure.

#include "portfolio-library/Callouts/Find.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct InboxSections {
    // How many assigned callouts the Inbox recalls.
    static constexpr std::size_t recentCount = 8;

    std::vector<Find> waiting;
    std::vector<Find> brandNew;
    std::vector<Find> thoughts;
    std::vector<Find> recentlyAssigned;
    // The first waiting callout's route, else the first assigned one's; none when both are empty.
    std::optional<QString> firstRoute;

    // `finds` newest first (the callout slice's list); `waiting` its Inbox.
    static InboxSections from(const std::vector<Find>& finds, std::vector<Find> waiting);
};

} // namespace tavrin
