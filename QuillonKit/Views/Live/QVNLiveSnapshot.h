#pragma once

// A live snapshot of what the tester sees, for the live link's "snapshot" reply and the tester's
// notes: the texts of the host window (accessibility walk plus text recognition), the kit's
// context, its newest log lines, the application's own state and a PNG screenshot. Never fails;
// GUI thread, text recognition off it.

#include "QuillonKit/QVNLiveSnapshotDocument.h"
#include "QuillonKit/Views/Live/QVNLiveHost.h"

#include <qcoro/qcorotask.h>

#include <QJsonObject>

namespace tavrin::quillon {

struct QVNLiveSnapshot {
    static constexpr int textLimit = 200;

    // The screenshot feeds text recognition even when `includeScreenshot` is false.
    static QCoro::Task<QJsonObject> take(QVNLiveContext context, QVNLiveStateProvider state, bool includeScreenshot,
                                         QVNLiveHost host);
    // On the application's own window.
    static QCoro::Task<QJsonObject> take(QVNLiveContext context, QVNLiveStateProvider state, bool includeScreenshot);
};

} // namespace tavrin::quillon
