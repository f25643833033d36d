#pragma once

// A PNG of the application's most relevant visible window (WindowChoice), drawn from the widget
// itself so that it needs no screen; nothing when no window is visible.

#include "HarniskRunApp/Bridge/ScreenshotProvider.h"

namespace tavrin {

class WibbeltScreenshotProvider final : public ScreenshotProvider {
public:
    QCoro::Task<std::optional<QByteArray>> captureScreenshot() override;
    static std::optional<QByteArray> capture();
};

} // namespace tavrin
