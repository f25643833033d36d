#include "QuillonKit/Views/ChromeFreeCapture.h"

#include "QuillonKit/Overlay/QVNCaptureState.h"

namespace tavrin::quillon {

QCoro::Task<std::optional<QByteArray>> ChromeFreeCapture::take(ViewPacing pacing, std::chrono::milliseconds settle,
                                                               Capture capture, std::function<bool()> wanted)
{
    QVNCaptureState::shared().setHidesChrome(true);
    auto settling = pacing.pause(settle);
    co_await settling;
    std::optional<QByteArray> png;
    if (wanted()) {
        auto capturing = capture();
        png = co_await capturing;
    }
    QVNCaptureState::shared().setHidesChrome(false);
    co_return png;
}

} // namespace tavrin::quillon
