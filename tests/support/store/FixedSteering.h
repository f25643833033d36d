#pragma once

// Steering rows of a test's own for the read model, read at a fixed moment, with the GitHub
// inventory beside them: no agent activity, no cost notes, no watches.

#include "Tavrin/ReadModel/ActivityReading.h"
#include "Tavrin/ReadModel/SteeringReading.h"

namespace tavrin::test {

class FixedSteering final : public SteeringReading, public ActivityReading {
public:
    explicit FixedSteering(std::vector<SteeringItem> items, QDateTime at, std::vector<InventoryRepo> inventory = {})
        : m_items(std::move(items)), m_at(at), m_inventory(std::move(inventory))
    {
    }
    const std::vector<SteeringItem>& steeringItems() const override { return m_items; }
    const SteeringItem* steeringItem(const QUuid&) const override { return nullptr; }
    std::function<QString()> followPath(const QUuid&) const override { return {}; }
    QDateTime now() const override { return m_at; }
    std::optional<QString> costHint(const QString&) const override { return std::nullopt; }
    void watchCostNotes(QObject*, std::function<void()>) const override {}
    qint64 rowsVersion() const override { return 0; }
    void watchRows(QObject*, std::function<void()>, Qt::ConnectionType) const override {}

    const QHash<QString, QDateTime>& claudeActivity() const override { return m_activity; }
    const std::vector<InventoryRepo>& githubInventory() const override { return m_inventory; }
    std::vector<ActivityLocal> activityLocals() const override { return {}; }

private:
    std::vector<SteeringItem> m_items;
    QDateTime m_at;
    QHash<QString, QDateTime> m_activity;
    std::vector<InventoryRepo> m_inventory;
};

} // namespace tavrin::test
