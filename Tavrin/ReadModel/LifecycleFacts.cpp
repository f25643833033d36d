/*
 * Stores each part before its signal goes out, so a slot already reads the new pointer; emptying a
 * part stays silent.
 */
#include "Tavrin/ReadModel/LifecycleFacts.h"

namespace tavrin {

void LifecycleFacts::fillInventory(const InventoryReading* inventory)
{
    m_inventory = inventory;
    if (inventory)
        Q_EMIT inventoryFilled();
}

void LifecycleFacts::fillResonances(const ResonanceReading* resonances)
{
    m_resonances = resonances;
    if (resonances)
        Q_EMIT resonancesFilled();
}

} // namespace tavrin
