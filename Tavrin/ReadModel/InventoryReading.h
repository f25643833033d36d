#pragma once

// The GitHub inventory as the lifecycle last loaded it, which the steering weighs (forks, pushes,
// open work). The lifecycle fills it; a reader never reaches that slice.

#include "Tavrin/ReadModel/InventoryRepo.h"

#include <QObject>

#include <functional>
#include <vector>

namespace tavrin {

class InventoryReading {
public:
    // The repositories as last loaded; empty before the first load.
    virtual std::vector<InventoryRepo> githubInventory() const = 0;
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
