/*
 * Builds an OverlayKitCalls whose functions all work on one shared OverlayScript. A test fills in
 * the script, hands the calls to the overlay code, and then reads what was asked from the script's
 * list of calls. The answers are read when a call is made, or after the hold for the failure of a
 * task send, so a test can change the script between calls.
 */
#pragma once

// Kit calls for the tester overlay as a test scripts them: answers set beforehand, failures
// where asked, every call written down in order.

#include "QuillonKit/Overlay/OverlayKitCalls.h"
#include "QuillonKit/QuillonKitError.h"
#include "tests/QuillonKit/ScriptedViewCalls.h"

#include <QStringList>

#include <memory>

namespace tavrin::quillon::kittest {

// Held through a shared pointer by the functions and by the coroutines they start, so it outlives
// a call that is still parked. There is no lock here, so the test and the calls must not touch it
// at the same time from different threads.
struct OverlayScript {
    bool hasKit = true;
    bool token = true;
    bool liveLink = false;
    qsizetype crashes = 0;
    qsizetype retests = 0;
    bool retestsFail = false;
    AssignedTasks tasks;
    bool tasksFail = false;
    NotificationsResult notifications;
    bool notificationsFail = false;
    bool moneyKnown = false;
    bool session = false;
    // How often the overlay's sheets asked for the running kit (the script runs none).
    int kitAsked = 0;
    bool taskSendFails = false;
    std::optional<SessionSnapshot> snapshot;
    QStringList calls;
    // Holds a task's start or done in flight while closed.
    std::shared_ptr<CallHold> sendHold = std::make_shared<CallHold>();
};

inline QuillonKitError scriptedFailure()
{
    return QuillonKitError::httpStatus(503, QStringLiteral("down"));
}

// QCoro tasks start running when they are called, so the entry is in the list even if the caller
// never awaits the task. The parameters are taken by value because a coroutine may outlive the
// caller's arguments.
inline QCoro::Task<> noted(std::shared_ptr<OverlayScript> script, QString call)
{
    script->calls << call;
    co_return;
}

inline QCoro::Task<qsizetype> scriptedRetests(std::shared_ptr<OverlayScript> script, QString status)
{
    // Written down before the failure check, so a call that fails is still in the list.
    script->calls << u"retests:"_qs + status;
    if (script->retestsFail)
        throw scriptedFailure();
    co_return script->retests;
}

inline QCoro::Task<AssignedTasks> scriptedTasks(std::shared_ptr<OverlayScript> script)
{
    script->calls << u"tasks"_qs;
    if (script->tasksFail)
        throw scriptedFailure();
    // A copy: co_return of a member would move the script's own answer out.
    AssignedTasks answer = script->tasks;
    co_return answer;
}

inline QCoro::Task<NotificationsResult> scriptedNotifications(std::shared_ptr<OverlayScript> script, int limit,
                                                              bool unreadOnly)
{
    // A limit of 20 with unreadOnly set is noted as "notifications:20:unread", otherwise as
    // "notifications:20:all".
    script->calls << u"notifications:"_qs + QString::number(limit) + (unreadOnly ? u":unread"_qs : u":all"_qs);
    if (script->notificationsFail)
        throw scriptedFailure();
    NotificationsResult answer = script->notifications;
    co_return answer;
}

inline QCoro::Task<> scriptedTaskSend(std::shared_ptr<OverlayScript> script, QString call)
{
    script->calls << call;
    // The call is already noted when it parks here, so a test can wait for the entry, look at the
    // overlay while the send is in flight, and then open the hold. The failure flag is read only
    // afterwards, so it may still be set while the call is parked.
    auto passing = script->sendHold->pass();
    co_await passing;
    if (script->taskSendFails)
        throw scriptedFailure();
    co_return;
}

// Turns a plain value into a finished task. The argument is copied out of the script at the call,
// so a later change to the script does not reach an answer already given.
template <typename T>
QCoro::Task<T> answer(T value)
{
    co_return value;
}

inline OverlayKitCalls scriptedOverlayCalls(const std::shared_ptr<OverlayScript>& script)
{
    OverlayKitCalls calls;
    calls.hasKit = [script] { return script->hasKit; };
    // Gives an empty pointer even while hasKit is true, so code under test that asks for the
    // running kit must cope with getting none. Only the number of requests is kept; nothing goes
    // into the list of calls.
    calls.running = [script] {
        ++script->kitAsked;
        return std::shared_ptr<QuillonKit>();
    };
    calls.cachedCrashCount = [script] {
        script->calls << u"crashes"_qs;
        return answer(script->crashes);
    };
    // This and the other plain state questions, such as liveLinkEnabled and hasSession, leave no
    // entry in the list of calls, so a test that compares the whole list need not account for
    // them. The crash count does leave one.
    calls.hasAccessToken = [script] { return answer(script->token); };
    calls.liveLinkEnabled = [script] { return answer(script->liveLink); };
    calls.retestCount = [script](QString status) { return scriptedRetests(script, std::move(status)); };
    calls.assignedTasks = [script] { return scriptedTasks(script); };
    calls.notifications = [script](int limit, bool unread) { return scriptedNotifications(script, limit, unread); };
    calls.moneyModeKnown = [script] { return answer(script->moneyKnown); };
    calls.fetchMoney = [script] { return noted(script, u"money"_qs); };
    calls.tokenReady = [script] { return noted(script, u"tokenReady"_qs); };
    calls.refreshAccess = [script](bool revalidate) {
        return noted(script, revalidate ? u"refreshAccess:fresh"_qs : u"refreshAccess:stored"_qs);
    };
    calls.appResumed = [script] { return noted(script, u"resumed"_qs); };
    calls.appPaused = [script] { return noted(script, u"paused"_qs); };
    calls.appInactive = [script] { return noted(script, u"inactive"_qs); };
    calls.sendCachedCrashes = [script] { return noted(script, u"sendCrashes"_qs); };
    calls.hasSession = [script] { return answer(script->session); };
    calls.startTask = [script](QString id) { return scriptedTaskSend(script, u"start:"_qs + id); };
    calls.completeTask = [script](QString id) { return scriptedTaskSend(script, u"complete:"_qs + id); };
    calls.sessionSnapshot = [script] { return answer(script->snapshot); };
    return calls;
}

} // namespace tavrin::quillon::kittest
