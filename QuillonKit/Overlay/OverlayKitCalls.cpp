/*
 * Builds the table of kit calls the overlay uses. Each entry asks the kit source for the kit at
 * the moment of the call and hands it to a small coroutine, which answers an empty value or
 * returns at once when there is none. Otherwise the coroutine runs the work through onKitThread
 * and awaits it, so an exception thrown there reaches the caller of the entry.
 */
#include "QuillonKit/Overlay/OverlayKitCalls.h"

#include "QuillonKit/KitThread.h"
#include "QuillonKit/KitViewCalls.h"
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QuillonKit.h"

namespace tavrin::quillon {

namespace {

using Kit = std::shared_ptr<QuillonKit>;

// Each call takes the kit it found by value, so the kit outlives the call on its thread.

QCoro::Task<qsizetype> crashCount(Kit kit)
{
    if (!kit)
        co_return 0;
    auto counting = onKitThread([kit]() -> QCoro::Task<qsizetype> { co_return kit->reports().pendingCrashCount(); });
    co_return co_await counting;
}

// Asks whether the session is authenticated, which is a different question from hasSession below.
QCoro::Task<bool> hasToken(Kit kit)
{
    if (!kit)
        co_return false;
    auto asking = onKitThread([kit]() -> QCoro::Task<bool> { co_return kit->session().isAuthenticated(); });
    co_return co_await asking;
}

// Reads the flag from the kit's config on each call, so nothing is remembered here between calls.
QCoro::Task<bool> liveLink(Kit kit)
{
    if (!kit)
        co_return false;
    auto asking = onKitThread([kit]() -> QCoro::Task<bool> { co_return kit->config().enableLiveLink; });
    co_return co_await asking;
}

// The count is the length of the list fetched for `status`; the items themselves are dropped. A
// failed fetch throws instead of giving 0, which lets OverlayCounts keep its old number.
QCoro::Task<qsizetype> retests(Kit kit, QString status)
{
    if (!kit)
        co_return 0;
    auto asking = onKitThread([kit, status]() -> QCoro::Task<qsizetype> {
        auto fetching = kit->tasks().getMyRetests(status);
        const std::vector<RetestItem> items = co_await fetching;
        co_return qsizetype(items.size());
    });
    co_return co_await asking;
}

// The lambda hands back the kit's own task, so it needs no coroutine body of its own. Without a
// kit the answer is a default AssignedTasks, not an error.
QCoro::Task<AssignedTasks> assigned(Kit kit)
{
    if (!kit)
        co_return AssignedTasks{};
    auto asking = onKitThread([kit]() { return kit->tasks().getAssignedTasks(); });
    co_return co_await asking;
}

QCoro::Task<NotificationsResult> notifications(Kit kit, int limit, bool unreadOnly)
{
    if (!kit)
        co_return NotificationsResult{};
    auto asking = onKitThread(
        [kit, limit, unreadOnly]() { return kit->account().getMyNotifications(limit, unreadOnly); });
    co_return co_await asking;
}

// Tells only whether a mode is known, not which one. It asks for no overview itself; money() does
// that.
QCoro::Task<bool> moneyKnown(Kit kit)
{
    if (!kit)
        co_return false;
    auto asking = onKitThread([kit]() -> QCoro::Task<bool> { co_return kit->account().moneyMode().has_value(); });
    co_return co_await asking;
}

// Awaits the fetch although the record is dropped, so a caller that asks moneyKnown afterwards
// does so once the fetch has ended.
QCoro::Task<> money(Kit kit)
{
    if (!kit)
        co_return;
    auto asking = onKitThread([kit]() -> QCoro::Task<> {
        auto fetching = kit->account().getMyMoney();
        co_await fetching;
    });
    co_await asking;
}

// Ends when the session's onTokenReady work ends, so a caller may await it before reading what
// that work changes.
QCoro::Task<> tokenReady(Kit kit)
{
    if (!kit)
        co_return;
    auto waiting = onKitThread([kit]() { return kit->session().onTokenReady(); });
    co_await waiting;
}

QCoro::Task<> resumed(Kit kit)
{
    if (!kit)
        co_return;
    auto hook = onKitThread([kit]() { return kit->lifecycle().onAppResumed(); });
    co_await hook;
}

QCoro::Task<> paused(Kit kit)
{
    if (!kit)
        co_return;
    auto hook = onKitThread([kit]() { return kit->lifecycle().onAppPaused(); });
    co_await hook;
}

// onAppInactive is called without being awaited, unlike the resumed and paused hooks; the
// coroutine around it gives onKitThread a task to run.
QCoro::Task<> inactive(Kit kit)
{
    if (!kit)
        co_return;
    auto recording = onKitThread([kit]() -> QCoro::Task<> {
        kit->lifecycle().onAppInactive();
        co_return;
    });
    co_await recording;
}

// The order matters: crashes are filed first so that the outbox flush after them can take them
// along in the same run. If filing throws, the flush is not reached.
QCoro::Task<> sendCrashes(Kit kit)
{
    if (!kit)
        co_return;
    auto sending = onKitThread([kit]() -> QCoro::Task<> {
        auto filing = kit->reports().flushCachedCrashes();
        co_await filing;
        auto flushing = kit->reports().flushOutbox();
        co_await flushing;
    });
    co_await sending;
}

// Looks for a current session, whatever its authentication state.
QCoro::Task<bool> hasSession(Kit kit)
{
    if (!kit)
        co_return false;
    auto asking = onKitThread([kit]() -> QCoro::Task<bool> { co_return kit->session().currentSession().has_value(); });
    co_return co_await asking;
}

// The id is captured by value, because the work runs on the kit's thread and must not lean on the
// caller's string.
QCoro::Task<> start(Kit kit, QString id)
{
    if (!kit)
        co_return;
    auto sending = onKitThread([kit, id]() { return kit->tasks().startTaskAssignment(id); });
    co_await sending;
}

QCoro::Task<> complete(Kit kit, QString id)
{
    if (!kit)
        co_return;
    auto sending = onKitThread([kit, id]() { return kit->tasks().completeTaskAssignment(id); });
    co_await sending;
}

// Without a kit the answer is nullopt, so callers must test it before use.
QCoro::Task<std::optional<SessionSnapshot>> snapshot(Kit kit)
{
    if (!kit)
        co_return std::nullopt;
    auto reading = onKitThread(
        [kit]() -> QCoro::Task<std::optional<SessionSnapshot>> { co_return kit->reports().sessionSnapshot(); });
    co_return co_await reading;
}

} // namespace

// Every lambda holds its own copy of the kit source and calls it anew each time. A kit that starts
// or stops later is therefore seen by the next call, while a call under way keeps the kit it began
// with.
OverlayKitCalls OverlayKitCalls::live(QVNKitContext& context)
{
    const KitSource kits = context.kitSource();
    OverlayKitCalls calls;
    // hasKit and running ask the source directly on the caller's thread and answer at once; the
    // entries that return tasks have to be awaited.
    calls.hasKit = [kits] { return kits() != nullptr; };
    calls.running = [kits] { return kits(); };
    calls.cachedCrashCount = [kits] { return crashCount(kits()); };
    calls.hasAccessToken = [kits] { return hasToken(kits()); };
    calls.liveLinkEnabled = [kits] { return liveLink(kits()); };
    calls.retestCount = [kits](QString status) { return retests(kits(), std::move(status)); };
    calls.assignedTasks = [kits] { return assigned(kits()); };
    calls.notifications = [kits](int limit, bool unreadOnly) {
        // The full name is needed: inside this struct the plain name would find the member
        // `notifications` instead of the free function. The same holds for tokenReady and
        // hasSession below.
        return tavrin::quillon::notifications(kits(), limit, unreadOnly);
    };
    calls.moneyModeKnown = [kits] { return moneyKnown(kits()); };
    calls.fetchMoney = [kits] { return money(kits()); };
    calls.tokenReady = [kits] { return tavrin::quillon::tokenReady(kits()); };
    calls.refreshAccess = KitViewCalls::live(context).refreshAccess;
    calls.appResumed = [kits] { return resumed(kits()); };
    calls.appPaused = [kits] { return paused(kits()); };
    calls.appInactive = [kits] { return inactive(kits()); };
    calls.sendCachedCrashes = [kits] { return sendCrashes(kits()); };
    calls.hasSession = [kits] { return tavrin::quillon::hasSession(kits()); };
    calls.startTask = [kits](QString id) { return start(kits(), std::move(id)); };
    calls.completeTask = [kits](QString id) { return complete(kits(), std::move(id)); };
    calls.sessionSnapshot = [kits] { return snapshot(kits()); };
    return calls;
}

} // namespace tavrin::quillon
