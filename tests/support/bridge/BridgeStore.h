#pragma once

// A store of a test's own with a registry and the automation bridge's action provider over it,
// for the tests of what a feature adds to the bridge. The test registers the feature's parts on
// `registry`; the provider runs them under their guards, as in the application.

#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::test {

struct BridgeStore {
    BridgeStore();
    // Waits for the ledger restore's worker, which reads the ledger, before the ledger goes.
    ~BridgeStore();
    BridgeStore(const BridgeStore&) = delete;
    BridgeStore& operator=(const BridgeStore&) = delete;

    DecisionLedgerStore ledger;
    WibbeltStore store;
    MainRegistry registry;
    WibbeltActionProvider actions;
};

} // namespace tavrin::test
