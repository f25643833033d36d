/*
 * Takes one picture as a single coroutine, with the chrome flag raised before the first suspension
 * and lowered after the capture has been awaited.
 */
#include "QuillonKit/Views/ChromeFreeCapture.h"

namespace tavrin::quillon {

// Pacing, capture and wanted come by value because the coroutine still uses them after it has been
// suspended.
QCoro::Task<std::optional<QByteArray>> ChromeFreeCapture::take(QVNCaptureState& state, ViewPacing pacing,
                                                               std::chrono::milliseconds settle, Capture capture,
                                                               std::function<bool()> wanted)
{
    state.setHidesChrome(true);
    auto settling = pacing.pause(settle);
    co_await settling;
    std::optional<QByteArray> png;
    if (wanted()) {
        auto capturing = capture();
        png = co_await capturing;
    }
    state.setHidesChrome(false);
    co_return png;
}

} // namespace tavrin::quillon
