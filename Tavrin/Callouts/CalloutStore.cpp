#include "Tavrin/Callouts/CalloutStore.h"

#include "Tavrin/Store/CalloutActions.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

CalloutStore::CalloutStore(WibbeltStore& store) : m_store(store), m_vault(store)
{
    // New and changed callouts reach the vault's inbox a little later, in one run per burst.
    connect(this, &CalloutStore::calloutsChanged, &m_vault, &VaultSync::scheduleVaultSync);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Callouts))
            Q_EMIT calloutsChanged();
    });
}

CalloutActions& CalloutStore::actions() const
{
    return m_store.callouts();
}

} // namespace tavrin
