#pragma once

// Opens the shared delete confirmation for a project from its page: what goes, what stays and
// what is at risk, deleting only once the project's exact name is typed.

#include "Tavrin/Records/GitSummary.h"
#include "Tavrin/Steering/SteeringItem.h"

#include <optional>

class QWidget;

namespace tavrin {

class DeleteProjectDialog;
class WibbeltStore;

namespace ProjectDeletion {

// The dialog, open and deleting itself when closed.
DeleteProjectDialog* ask(WibbeltStore& store, const SteeringItem& item, const std::optional<GitSummary>& git,
                         QWidget* parent);

} // namespace ProjectDeletion

} // namespace tavrin
