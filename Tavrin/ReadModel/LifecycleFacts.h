#pragma once

// What the lifecycle publishes of the projects for the steering: its GitHub inventory and its
// resonance groups, each a part filled by the slice that owns it when it starts and emptied
// (nullptr) when it ends. Filling a part says so, so that a reader that started first follows
// the part from then on; a reader that starts later finds it filled.

#include "Tavrin/ReadModel/InventoryReading.h"
#include "Tavrin/ReadModel/ResonanceReading.h"

#include <QObject>

namespace tavrin {

class LifecycleFacts final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LifecycleFacts)

public:
    explicit LifecycleFacts(QObject* parent = nullptr) : QObject(parent) {}

    // nullptr while no lifecycle is attached.
    const InventoryReading* inventory() const { return m_inventory; }
    const ResonanceReading* resonances() const { return m_resonances; }

    void fillInventory(const InventoryReading* inventory);
    void fillResonances(const ResonanceReading* resonances);

Q_SIGNALS:
    void inventoryFilled();
    void resonancesFilled();

private:
    const InventoryReading* m_inventory = nullptr;
    const ResonanceReading* m_resonances = nullptr;
};

} // namespace tavrin
