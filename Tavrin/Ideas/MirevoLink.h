#pragma once

// The address an idea names as its source when the project's record names none: the project's
// repository in the GitHub inventory, found by the slug of the steering row's GitHub address,
// else by the row's name (both ignoring case). A private repository's address is never given.

#include "Tavrin/ReadModel/InventoryRepo.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QString>

#include <vector>

namespace tavrin::MirevoLink {

// The repository's address when it is public; empty without a match or for a private one.
QString fromInventory(const SteeringItem& row, const std::vector<InventoryRepo>& inventory);

} // namespace tavrin::MirevoLink
