/*
 * Takes in what features offer the automation bridge; named entries go through registerOnce(), and
 * add() splits a feature into its actions and its snapshot writer, either of which may be missing.
 */
#include "Tavrin/MainWindow/Views/BridgeRegistry.h"

#include "Tavrin/MainWindow/Views/RegisterOnce.h"

namespace tavrin {

void BridgeRegistry::add(const BridgeFeature& feature)
{
    if (feature.actions) {
        for (auto& [name, action] : feature.actions(m_store))
            addAction(name, std::move(action));
    }
    if (feature.writeKeys) {
        const WibbeltStore& store = m_store;
        // The writer is copied into the closure because `feature` may be gone after this call.
        addSnapshotKeys([&store, write = feature.writeKeys](QMap<QString, QString>& snapshot, const QDateTime& now) {
            write(snapshot, store, now);
        });
    }
}

void BridgeRegistry::addAction(const QString& name, BridgeAction action)
{
    registerOnce(m_actions, name, std::move(action), QStringLiteral("Action ") + name);
}

void BridgeRegistry::addNavigation(const QString& route, Navigation navigation)
{
    registerOnce(m_navigations, route, std::move(navigation), QStringLiteral("Navigation ") + route);
}

} // namespace tavrin
