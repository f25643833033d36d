#pragma once

// The pages that gather sections from the features instead of knowing them
// (SectionRegistry::add): each shows what the features registered, in their order.

#include <limits>

namespace tavrin {

enum class CompositePage {
    Project, // a project's page; the parameter is the project's id as text
    Today, // the Today list's page
    ThisComputer, // the This Computer list
    RemoteOrders, // the report's page of the remote orders
    Session, // a running agent session's page; the parameter is the session's id
    GeneralSettings, // the general settings pane's beta-testing place
};

// The orders of the sections a page makes at one place: from `from` up to, not including, `to`.
struct SectionOrders {
    int from = std::numeric_limits<int>::min();
    int to = std::numeric_limits<int>::max();
};

// Where the project page's own parts stand among the sections the features add: a section of
// a lower order stands above the part.
namespace ProjectPageOrder {
inline constexpr int costs = 500; // what the project still costs, where to pick up, the next steps
inline constexpr int sharpening = 800; // the sharpening rounds
} // namespace ProjectPageOrder

} // namespace tavrin
