/*
 * Builds store, registry and action provider over one ledger in the home folder, and holds
 * destruction until the ledger's restore is idle.
 */
#include "tests/support/bridge/BridgeStore.h"

#include "Tavrin/Store/LedgerRestore.h"

#include <QDir>
#include <QTest>

namespace tavrin::test {

BridgeStore::BridgeStore()
    : ledger(QDir::home().filePath(QStringLiteral("decisions.json"))),
      store(ledger),
      registry(store),
      actions(store, &registry)
{
}

BridgeStore::~BridgeStore()
{
    // Aborts rather than let the members go under a running worker.
    if (!QTest::qWaitFor([this] { return store.ledgerRestore().idle(); }, 20000))
        qFatal("the ledger restore did not end within 20 s");
}

} // namespace tavrin::test
