// The notes vault's action of WibbeltActionProvider.

#include "Tavrin/Automation/WibbeltActionProvider.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin {

QCoro::Task<ActionResult> WibbeltActionProvider::vaultSync(Parameters)
{
    // A store may have no callouts, so the slice is looked up as a pointer and its absence is an
    // ordinary failure answer.
    CalloutStore* callouts = m_store.findSlice<CalloutStore>();
    if (!callouts)
        co_return ActionResult::failed(u"no callouts in this store"_qs);
    QPointer<VaultSync> vault(&callouts->vault());
    co_await vault->refreshAndSyncVault();
    // The vault may go away during the sync. A sync that leaves no summary still counts as
    // success.
    if (!vault)
        co_return ActionResult::failed(u"the callouts have gone"_qs);
    co_return ActionResult::ok(vault->vaultSyncSummary().value_or(u"no vault or writing off"_qs));
}

} // namespace tavrin
