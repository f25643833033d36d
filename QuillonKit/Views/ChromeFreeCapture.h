#pragma once

// The picture of the host window that a report takes, with the kit's own floating views kept
// out of it: the capture state's hidesChrome goes up at once (before the first pause), the window
// is given `settle` to redraw, the capture runs, and the flag comes down whatever the capture
// came to. `wanted`, asked after the pause, can call the capture off (the asker went away or
// was overtaken); then there is no picture. GUI thread only.

#include "QuillonKit/Overlay/QVNCaptureState.h"
#include "QuillonKit/Overlay/ViewPacing.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace tavrin::quillon {

struct ChromeFreeCapture {
    using Capture = std::function<QCoro::Task<std::optional<QByteArray>>()>;

    // `state` outlives the capture.
    static QCoro::Task<std::optional<QByteArray>> take(QVNCaptureState& state, ViewPacing pacing,
                                                       std::chrono::milliseconds settle, Capture capture,
                                                       std::function<bool()> wanted);
};

} // namespace tavrin::quillon
