/*
 * Builds the set of kit calls that views hold. live() gives its closures the context's kit source;
 * a call asks it for the kit running at that moment and passes the result to a coroutine above.
 * That coroutine settles the case of no kit by itself, and otherwise runs the session's method on
 * the kit's thread and brings the answer back.
 */
#include "QuillonKit/KitViewCalls.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/QuillonKitError.h"

namespace tavrin::quillon {

namespace {

// Each call takes the kit it found by value, so the kit outlives the call on its thread.

QCoro::Task<> settle(std::shared_ptr<QuillonKit> kit)
{
    if (!kit)
        co_return;
    auto settling = onKitThread([kit]() -> QCoro::Task<> {
        // The order matters: the start-up sign-in has to settle before a sign-in still waiting is
        // looked for and run.
        auto ready = kit->session().onTokenReady();
        co_await ready;
        auto waiting = kit->session().signInIfWaiting();
        co_await waiting;
    });
    co_await settling;
}

QCoro::Task<bool> signedIn(std::shared_ptr<QuillonKit> kit)
{
    if (!kit)
        co_return false;
    auto asking = onKitThread([kit]() -> QCoro::Task<bool> { co_return kit->session().isAuthenticated(); });
    co_return co_await asking;
}

QCoro::Task<std::optional<QString>> savedCode(std::shared_ptr<QuillonKit> kit)
{
    // Without a kit the answer is absent, not an empty code.
    if (!kit)
        co_return std::nullopt;
    auto asking = onKitThread(
        [kit]() -> QCoro::Task<std::optional<QString>> { co_return kit->session().savedTesterCode(); });
    co_return co_await asking;
}

QCoro::Task<bool> login(std::shared_ptr<QuillonKit> kit, QString code)
{
    if (!kit)
        co_return false;
    // This lambda is no coroutine: it returns the session's own task. The code is captured by
    // copy, since it is used on another thread.
    auto signing = onKitThread([kit, code]() { return kit->session().loginAnonymous(code, std::nullopt); });
    co_return co_await signing;
}

QCoro::Task<QVNPhoneStatus> status(std::shared_ptr<QuillonKit> kit, bool revalidate)
{
    if (!kit)
        co_return QVNPhoneStatus::unknown;
    auto asking = onKitThread([kit, revalidate]() { return kit->session().phoneStatus(revalidate); });
    co_return co_await asking;
}

QCoro::Task<> refresh(std::shared_ptr<QuillonKit> kit, bool revalidate)
{
    if (!kit)
        co_return;
    // The task carries no answer; a view reads the access through currentAccess.
    auto refreshing = onKitThread([kit, revalidate]() -> QCoro::Task<> {
        auto access = kit->session().refreshAccess(revalidate);
        co_await access;
    });
    co_await refreshing;
}

QCoro::Task<QVNAppLink> link(std::shared_ptr<QuillonKit> kit)
{
    // Where the other calls give a neutral answer, this one throws. Being in a coroutine, the
    // throw reaches the caller when the task is awaited, not when the call is made.
    if (!kit)
        throw QuillonKitError::invalidHTTPResponse();
    auto asking = onKitThread([kit]() { return kit->session().linkWithQvnApp(); });
    co_return co_await asking;
}

QCoro::Task<QVNPhoneStatus> linkWaitStatus(std::shared_ptr<QuillonKit> kit)
{
    if (!kit)
        co_return QVNPhoneStatus::unknown;
    // Asks checkQvnAppLink and not phoneStatus, so it takes no revalidate choice.
    auto asking = onKitThread([kit]() { return kit->session().checkQvnAppLink(); });
    co_return co_await asking;
}

} // namespace

KitViewCalls KitViewCalls::live(QVNKitContext& context)
{
    // The source is copied into the closures, not the kit itself: holding a kit here would keep it
    // alive and miss one started later.
    const KitSource kits = context.kitSource();
    KitViewCalls calls;
    calls.hasKit = [kits] { return kits() != nullptr; };
    calls.settleSignIn = [kits] { return settle(kits()); };
    calls.isSignedIn = [kits] { return signedIn(kits()); };
    calls.savedTesterCode = [kits] { return savedCode(kits()); };
    calls.loginAnonymous = [kits](QString code) { return login(kits(), std::move(code)); };
    calls.phoneStatus = [kits](bool revalidate) { return status(kits(), revalidate); };
    calls.refreshAccess = [kits](bool revalidate) { return refresh(kits(), revalidate); };
    calls.createLink = [kits] { return link(kits()); };
    calls.linkStatus = [kits] { return linkWaitStatus(kits()); };
    // Reads the model directly on the calling thread, without a hop and whether or not a kit runs.
    // The plain pointer is why the context must outlive the calls.
    calls.currentAccess = [model = &context.access()] { return model->access(); };
    return calls;
}

} // namespace tavrin::quillon
