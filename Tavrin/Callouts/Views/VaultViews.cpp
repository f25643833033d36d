/*
 * Ties the callouts' vault to the main window, as a named step of its refresh and as three
 * functions behind its ports. Each function holds the store by reference and looks for the
 * callouts' slice when it is called, so the store has to outlive them, and without the slice they
 * do nothing or give no summary.
 */
#include "Tavrin/Callouts/Views/VaultViews.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerVaultViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // An assembly without the callouts' slice has no vault to bring in step.
    registry.steps().addRefresh(QStringLiteral("refreshAndSyncVault"), [&store]() -> QCoro::Task<> {
        if (CalloutStore* callouts = store.findSlice<CalloutStore>())
            co_await callouts->vault().refreshAndSyncVault();
    });
    registry.ports().setVaultWriteBack({[&store] {
                                            // Starts the sync without waiting for it, while the
                                            // refresh step above ends only when the sync has
                                            // ended.
                                            if (CalloutStore* callouts = store.findSlice<CalloutStore>())
                                                callouts->vault().refreshAndSyncVault();
                                        },
                                        [&store]() -> std::optional<QString> {
                                            const CalloutStore* callouts = store.findSlice<CalloutStore>();
                                            return callouts ? callouts->vault().vaultSyncSummary() : std::nullopt;
                                        },
                                        [&store](QObject* receiver, std::function<void()> changed) {
                                            // With receiver as the context, the connection ends
                                            // when that object is destroyed.
                                            if (CalloutStore* callouts = store.findSlice<CalloutStore>())
                                                QObject::connect(&callouts->vault(), &VaultSync::vaultChanged, receiver,
                                                                 std::move(changed));
                                        }});
}

} // namespace tavrin
