#include "Tavrin/Callouts/CalloutStore.h"

#include "Tavrin/Store/CalloutActions.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

CalloutStore::CalloutStore(WibbeltStore& store) : m_store(store)
{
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
