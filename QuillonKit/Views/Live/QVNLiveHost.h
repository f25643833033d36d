#pragma once

// What the live snapshot and the live actions act on: the host window, whether the application
// is hidden, a screenshot of the window taken with the kit's own controls hidden, the text
// recogniser, the clock and the state that hides the kit's floating views. `system()` answers the
// application's own; tests hand in their window.

#include "QuillonKit/Overlay/QVNCaptureState.h"
#include "QuillonKit/Views/Live/QVNTextRecognizer.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin::quillon {

class QVNKitContext;
class QVNLiveActionHint;

struct QVNLiveHost {
    std::function<QWidget*()> window;
    std::function<bool()> appHidden;
    // PNG bytes of the host window, or none.
    std::function<QCoro::Task<std::optional<QByteArray>>()> screenshot;
    // Absent: no text recognition.
    std::shared_ptr<QVNTextRecognizer> recognizer;
    std::function<QDateTime()> clock;
    // Where the actions tell the tester what they do; absent: nowhere.
    QVNLiveActionHint* hint = nullptr;
    // Raised while a screenshot or a click is under way; absent: nothing is hidden.
    QPointer<QVNCaptureState> capture;

    // The application's host window and state (Screenshot), Tesseract, the system clock, and
    // `kit`'s live link hint and capture state.
    static QVNLiveHost system(QVNKitContext& kit);
    // `window` as the host, never hidden, no recogniser, the system clock, no hint, nothing hidden.
    static QVNLiveHost of(QWidget* window);
};

} // namespace tavrin::quillon
