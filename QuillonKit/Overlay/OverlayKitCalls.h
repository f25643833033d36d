#pragma once

// The kit calls the tester overlay and its panels make, as values: live() reaches the kit of
// the context it is given on the kit's thread and comes back to the caller's; tests script them. Without a
// kit every read answers nothing and every send does nothing. Reads of the service throw what
// the kit throws; the overlay never shows those failures.

#include "QuillonKit/Checklists/AssignedTasks.h"
#include "QuillonKit/KitSource.h"
#include "QuillonKit/SessionSnapshot.h"
#include "QuillonKit/Wire/NotificationsResult.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin::quillon {

class QVNKitContext;

struct OverlayKitCalls {
    std::function<bool()> hasKit;
    // Crash records kept on the device; 0 when the cache cannot be read.
    std::function<QCoro::Task<qsizetype>()> cachedCrashCount;
    std::function<QCoro::Task<bool>()> hasAccessToken;
    std::function<QCoro::Task<bool>()> liveLinkEnabled;
    std::function<QCoro::Task<qsizetype>(QString status)> retestCount;
    std::function<QCoro::Task<AssignedTasks>()> assignedTasks;
    std::function<QCoro::Task<NotificationsResult>(int limit, bool unreadOnly)> notifications;
    std::function<QCoro::Task<bool>()> moneyModeKnown;
    // Reads the money overview so the kit learns its mode; the record itself is dropped.
    std::function<QCoro::Task<>()> fetchMoney;
    std::function<QCoro::Task<>()> tokenReady;
    std::function<QCoro::Task<>(bool revalidate)> refreshAccess;
    std::function<QCoro::Task<>()> appResumed;
    std::function<QCoro::Task<>()> appPaused;
    // Writes the "lifecycle" / "inactive" crumb.
    std::function<QCoro::Task<>()> appInactive;
    // Files the cached crashes, then sends what waits in the outbox.
    std::function<QCoro::Task<>()> sendCachedCrashes;
    std::function<QCoro::Task<bool>()> hasSession;
    std::function<QCoro::Task<>(QString assignmentId)> startTask;
    std::function<QCoro::Task<>(QString assignmentId)> completeTask;
    std::function<QCoro::Task<std::optional<SessionSnapshot>>()> sessionSnapshot;
    // The running kit, for the overlay's sheets that read it themselves.
    KitSource running;

    // `context` outlives the calls.
    static OverlayKitCalls live(QVNKitContext& context);
};

} // namespace tavrin::quillon
