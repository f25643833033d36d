#include "Tavrin/Callouts/Views/VaultViews.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerVaultViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // An assembly without the callouts' slice has no vault to bring in step.
    registry.addRefreshStep(QStringLiteral("refreshAndSyncVault"), [&store]() -> QCoro::Task<> {
        if (CalloutStore* callouts = store.findSlice<CalloutStore>())
            co_await callouts->vault().refreshAndSyncVault();
    });
}

} // namespace tavrin
