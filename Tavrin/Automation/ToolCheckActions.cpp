// The tool check's action of WibbeltActionProvider.

#include "Tavrin/Automation/WibbeltActionProvider.h"

#include "Tavrin/Process/ToolCheck.h"
#include "common/Cancelled.h"
#include "common/RunOnIoPool.h"

namespace tavrin {

QCoro::Task<ActionResult> WibbeltActionProvider::toolCheck(Parameters)
{
    // Off the GUI thread: each found tool is run for its version.
    auto look = [] { return ToolCheck::scan(); };
    QList<ToolCheck::Status> statuses;
    try {
        statuses = co_await runOnIoPool(std::move(look));
    } catch (const Cancelled&) {
        co_return ActionResult::failed(u"the program is ending"_qs);
    }
    co_return ActionResult::ok(ToolCheck::summary(statuses));
}

} // namespace tavrin
