#pragma once

// The pages that gather sections from the features instead of knowing them
// (MainRegistry::addSection): each shows what the features registered, in their order.

namespace tavrin {

enum class CompositePage {
    Project, // a project's page; the parameter is the project's id as text
    Today, // the Today list's page
    ThisComputer, // the This Computer list
};

} // namespace tavrin
