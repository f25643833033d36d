#pragma once

// What the features add to the automation bridge: its actions, the keys of its snapshot, the
// places its navigation reaches, and what they read of the parameters of its route "main".

#include "HarniskRunApp/Bridge/NavigationResult.h"
#include "Tavrin/MainWindow/BridgeAction.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace tavrin {

class WibbeltStore;

class BridgeRegistry final {
public:
    // Writes a feature's keys into the automation snapshot, read at `now`.
    using SnapshotReader = std::function<void(QMap<QString, QString>& snapshot, const QDateTime& now)>;
    // Moves the window to one of the feature's places for the bridge's navigation.
    using Navigation = std::function<NavigationResult(const QMap<QString, QString>& parameters)>;
    // What a feature reads of the parameters of the route "main" (the help's start tab and
    // question), run in the order added before the window moves.
    using MainRouteStep = std::function<void(const QMap<QString, QString>& parameters)>;

    explicit BridgeRegistry(WibbeltStore& store) : m_store(store) {}
    BridgeRegistry(const BridgeRegistry&) = delete;
    BridgeRegistry& operator=(const BridgeRegistry&) = delete;

    // A feature's actions and snapshot keys, working on the store.
    void add(const BridgeFeature& feature);
    // One action where a view holds it; names are unique across the features (a second one
    // replaces the first and says so in the log).
    void addAction(const QString& name, BridgeAction action);
    // The keys of one reader where a view holds it.
    void addSnapshotKeys(SnapshotReader reader) { m_snapshotReaders.push_back(std::move(reader)); }
    // A place the navigation reaches by `route`; routes are unique across the features and the
    // bridge's own.
    void addNavigation(const QString& route, Navigation navigation);
    void addMainRouteStep(MainRouteStep step) { m_mainRouteSteps.push_back(std::move(step)); }

    // Every registered action by name.
    const std::map<QString, BridgeAction>& actions() const { return m_actions; }
    const std::vector<SnapshotReader>& snapshotReaders() const { return m_snapshotReaders; }
    // Every registered navigation by route.
    const std::map<QString, Navigation>& navigations() const { return m_navigations; }
    const std::vector<MainRouteStep>& mainRouteSteps() const { return m_mainRouteSteps; }

private:
    WibbeltStore& m_store;
    std::map<QString, BridgeAction> m_actions;
    std::vector<SnapshotReader> m_snapshotReaders;
    std::map<QString, Navigation> m_navigations;
    std::vector<MainRouteStep> m_mainRouteSteps;
};

} // namespace tavrin
