#pragma once

// The kit calls the kit's views make, as values the views' models hold: live() reaches the kit
// of the context it is given on the kit's thread and comes back to the caller's, and reads that
// context's access; tests script them. Every
// call behaves as if there were no kit when none is running (store build, not initialised).

#include "QuillonKit/Access/QVNAccess.h"
#include "QuillonKit/Access/QVNAppLink.h"
#include "QuillonKit/Access/QVNPhoneStatus.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin::quillon {

class QVNKitContext;

struct KitViewCalls {
    std::function<bool()> hasKit;
    // Until the start-up sign-in has settled and a pending or deferred one has run to its end.
    std::function<QCoro::Task<>()> settleSignIn;
    std::function<QCoro::Task<bool>()> isSignedIn;
    std::function<QCoro::Task<std::optional<QString>>()> savedTesterCode;
    // The configuration's project id; false when the code was not accepted or there is no kit.
    std::function<QCoro::Task<bool>(QString code)> loginAnonymous;
    std::function<QCoro::Task<QVNPhoneStatus>(bool revalidate)> phoneStatus;
    std::function<QCoro::Task<>(bool revalidate)> refreshAccess;
    // Throws what the kit throws; QuillonKitError invalidHTTPResponse without a kit.
    std::function<QCoro::Task<QVNAppLink>()> createLink;
    // The status as the link wait reads it; unknown without a kit.
    std::function<QCoro::Task<QVNPhoneStatus>()> linkStatus;
    // The access model's access at this moment (GUI thread).
    std::function<QVNAccess()> currentAccess;

    // `context` outlives the calls.
    static KitViewCalls live(QVNKitContext& context);
};

} // namespace tavrin::quillon
