#pragma once

// The live link's screen side: snapshots and actions on the host window, the text-recognition
// warm-up and whether the application is hidden, handed to the live-link controller; and the
// application's state followed, so the wanted link starts when the application becomes active
// and goes away when it is hidden. GUI thread only.

#include "QuillonKit/Live/QVNLiveLinkController.h"
#include "QuillonKit/Views/Live/QVNLiveHost.h"

namespace tavrin::quillon {

class QVNKitContext;

struct QVNLiveScreen {
    // The screen of `host`: a snapshot with the kit's live context, the application's facts and
    // state and a screenshot; an action done or its refusal thrown with its text.
    static QVNLiveLinkController::Screen of(QVNLiveHost host);

    // Hands `host` to `controller` and follows the application's state for it from now on.
    static void install(QVNLiveLinkController& controller, QVNLiveHost host);
    // The application's own window on `context`'s controller, hiding its floating views around
    // its captures; a second call changes nothing.
    static void install(QVNKitContext& context);

    // What `controller` does when the application enters `state`.
    static void follow(QVNLiveLinkController& controller, Qt::ApplicationState state);
};

} // namespace tavrin::quillon
