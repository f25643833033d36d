#pragma once

// The GitHub inventory as the lifecycle last loaded it, which the steering weighs (forks, pushes,
// open work), and the repositories no local project matches, which the activity feed lists. The
// lifecycle fills it; a reader never reaches that slice.

#include "Tavrin/ReadModel/InventoryRepo.h"

#include <QObject>

#include <functional>
#include <vector>

namespace tavrin {

class InventoryReading {
public:
    // The repositories as last loaded; empty before the first load.
    virtual std::vector<InventoryRepo> githubInventory() const = 0;
    // The repositories of the inventory that no watched project matches, by name.
    virtual std::vector<InventoryRepo> remoteOnlyInventory() const = 0;
    // Whether a load runs now, and whether one has ended since the inventory was first wanted.
    virtual bool inventoryLoading() const = 0;
    virtual bool inventoryLoaded() const = 0;
    // Calls `changed` after each change of the inventory, its date or its loading, as long as
    // `context` lives.
    virtual void watchInventory(QObject* context, std::function<void()> changed) const = 0;

protected:
    InventoryReading() = default;
    ~InventoryReading() = default;
    InventoryReading(const InventoryReading&) = default;
    InventoryReading& operator=(const InventoryReading&) = default;
};

} // namespace tavrin
