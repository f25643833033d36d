#pragma once

// A picture of the application's current window as encoded image bytes (PNG), or nothing when
// none can be taken.

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <optional>

namespace tavrin {

class ScreenshotProvider {
public:
    virtual ~ScreenshotProvider() = default;
    virtual QCoro::Task<std::optional<QByteArray>> captureScreenshot() = 0;
};

} // namespace tavrin
