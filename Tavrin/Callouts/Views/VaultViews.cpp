#include "Tavrin/Callouts/Views/VaultViews.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerVaultViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // The slice is attached after the views register: it is looked up when the step runs.
    registry.addRefreshStep(QStringLiteral("refreshAndSyncVault"), [&store]() -> QCoro::Task<> {
        if (CalloutStore* callouts = store.findSlice<CalloutStore>())
            co_await callouts->vault().refreshAndSyncVault();
    });
}

} // namespace tavrin
