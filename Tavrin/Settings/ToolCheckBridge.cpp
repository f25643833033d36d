/*
 * Offers the tool check as a read-only bridge action: all() maps the action's name to a coroutine
 * that scans on the I/O pool and answers with a one-line summary.
 */
#include "Tavrin/Settings/ToolCheckBridge.h"

#include "Tavrin/Process/ToolCheck.h"
#include "common/Cancelled.h"
#include "common/RunOnIoPool.h"

namespace tavrin::ToolCheckBridge {

namespace {

QCoro::Task<ActionResult> toolCheck()
{
    // Off the GUI thread: each found tool is run for its version.
    auto look = [] { return ToolCheck::scan(); };
    QList<ToolCheck::Status> statuses;
    // A cancelled pool job becomes a failed result, so the bridge's caller still gets an answer
    // instead of an exception.
    try {
        statuses = co_await runOnIoPool(std::move(look));
    } catch (const Cancelled&) {
        co_return ActionResult::failed(QStringLiteral("the program is ending"));
    }
    co_return ActionResult::ok(ToolCheck::summary(statuses));
}

std::map<QString, BridgeAction> all(WibbeltStore&)
{
    return {{QStringLiteral("toolCheck"), {ActionClass::reads, [](BridgeAction::Parameters) { return toolCheck(); }}}};
}

} // namespace

} // namespace tavrin::ToolCheckBridge

namespace tavrin {

const BridgeFeature toolCheckBridge{&ToolCheckBridge::all, nullptr};

} // namespace tavrin
