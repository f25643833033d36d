#pragma once

// A live snapshot of what the tester sees, for the live link's "snapshot" reply and the tester's
// notes: the texts of the host window (accessibility walk plus text recognition), the kit's
// context, its newest log lines, the application's own state and a PNG screenshot taken with the
// kit's floating views hidden. Never fails; GUI thread, text recognition off it.

#include "QuillonKit/Live/QVNLiveSnapshotDocument.h"
#include "QuillonKit/Views/Live/QVNLiveHost.h"

#include <qcoro/qcorotask.h>

#include <QJsonObject>

namespace tavrin::quillon {

struct QVNLiveSnapshot {
    static constexpr int textLimit = 200;

    // `context` from QuillonKit::liveContext() on the kit's thread. The screenshot feeds text
    // recognition even when `includeScreenshot` is false.
    static QCoro::Task<QJsonObject> take(LiveContext context, QVNLiveApp app, LiveStateProvider state,
                                         bool includeScreenshot, QVNLiveHost host);

    // The application's display name (else its name) and version as Qt knows them.
    static QVNLiveApp applicationFacts();
};

} // namespace tavrin::quillon
