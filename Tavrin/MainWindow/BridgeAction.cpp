/*
 * Wraps a synchronous action as a coroutine, so the bridge can run both sorts through the same Run
 * signature.
 */
#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

namespace {

// Takes both arguments by value so that the coroutine's frame owns them.
QCoro::Task<ActionResult> answerNow(BridgeAction::RunNow run, BridgeAction::Parameters parameters)
{
    co_return run(parameters);
}

} // namespace

BridgeAction BridgeAction::now(ActionClass actionClass, RunNow run, QString refusal)
{
    return {actionClass,
            [run = std::move(run)](Parameters parameters) { return answerNow(run, std::move(parameters)); },
            std::move(refusal)};
}

} // namespace tavrin
