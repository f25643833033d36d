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

QCoro::Task<bool> hasToken(Kit kit)
{
    if (!kit)
        co_return false;
    auto asking = onKitThread([kit]() -> QCoro::Task<bool> { co_return kit->session().isAuthenticated(); });
    co_return co_await asking;
}

QCoro::Task<bool> liveLink(Kit kit)
{
    if (!kit)
        co_return false;
    auto asking = onKitThread([kit]() -> QCoro::Task<bool> { co_return kit->config().enableLiveLink; });
    co_return co_await asking;
}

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

QCoro::Task<bool> moneyKnown(Kit kit)
{
    if (!kit)
        co_return false;
    auto asking = onKitThread([kit]() -> QCoro::Task<bool> { co_return kit->account().moneyMode().has_value(); });
    co_return co_await asking;
}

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

QCoro::Task<bool> hasSession(Kit kit)
{
    if (!kit)
        co_return false;
    auto asking = onKitThread([kit]() -> QCoro::Task<bool> { co_return kit->session().currentSession().has_value(); });
    co_return co_await asking;
}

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

QCoro::Task<std::optional<SessionSnapshot>> snapshot(Kit kit)
{
    if (!kit)
        co_return std::nullopt;
    auto reading = onKitThread(
        [kit]() -> QCoro::Task<std::optional<SessionSnapshot>> { co_return kit->reports().sessionSnapshot(); });
    co_return co_await reading;
}

} // namespace

OverlayKitCalls OverlayKitCalls::live(QVNKitContext& context)
{
    OverlayKitCalls calls;
    calls.hasKit = [] { return QuillonKit::shared() != nullptr; };
    calls.running = [] { return QuillonKit::shared(); };
    calls.cachedCrashCount = [] { return crashCount(QuillonKit::shared()); };
    calls.hasAccessToken = [] { return hasToken(QuillonKit::shared()); };
    calls.liveLinkEnabled = [] { return liveLink(QuillonKit::shared()); };
    calls.retestCount = [](QString status) { return retests(QuillonKit::shared(), std::move(status)); };
    calls.assignedTasks = [] { return assigned(QuillonKit::shared()); };
    calls.notifications = [](int limit, bool unreadOnly) {
        return tavrin::quillon::notifications(QuillonKit::shared(), limit, unreadOnly);
    };
    calls.moneyModeKnown = [] { return moneyKnown(QuillonKit::shared()); };
    calls.fetchMoney = [] { return money(QuillonKit::shared()); };
    calls.tokenReady = [] { return tavrin::quillon::tokenReady(QuillonKit::shared()); };
    calls.refreshAccess = KitViewCalls::live(context).refreshAccess;
    calls.appResumed = [] { return resumed(QuillonKit::shared()); };
    calls.appPaused = [] { return paused(QuillonKit::shared()); };
    calls.appInactive = [] { return inactive(QuillonKit::shared()); };
    calls.sendCachedCrashes = [] { return sendCrashes(QuillonKit::shared()); };
    calls.hasSession = [] { return tavrin::quillon::hasSession(QuillonKit::shared()); };
    calls.startTask = [](QString id) { return start(QuillonKit::shared(), std::move(id)); };
    calls.completeTask = [](QString id) { return complete(QuillonKit::shared(), std::move(id)); };
    calls.sessionSnapshot = [] { return snapshot(QuillonKit::shared()); };
    return calls;
}

} // namespace tavrin::quillon
