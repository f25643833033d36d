/*
 * Finds the doorman's slice as RunningRequests and chains two of its requests, starting the
 * evening check only after the refresh has ended.
 */
#include "Tavrin/Doorman/RunningRequests.h"

#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

RunningRequests* RunningRequests::of(WibbeltStore& store)
{
    return store.findSlice<DoormanStore>();
}

QCoro::Task<> refreshRunningThenEvening(WibbeltStore& store, std::function<bool()> stillWanted)
{
    RunningRequests* requests = RunningRequests::of(store);
    if (!requests)
        co_return;
    QCoro::Task<> refreshing = requests->refreshRunning();
    co_await refreshing;
    // Looked up again, because the slice may have gone during the wait; stillWanted is asked only
    // now for the same reason.
    requests = RunningRequests::of(store);
    if (!requests || !stillWanted())
        co_return;
    QCoro::Task<> checking = requests->checkEvening();
    co_await checking;
}

} // namespace tavrin
