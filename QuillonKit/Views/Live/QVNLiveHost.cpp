/*
 * Fills a QVNLiveHost in two ways, and both leave functions behind that are asked anew at each
 * call. system() wires the application-wide screenshot, recogniser and kit state. of() builds the
 * same record around one widget and leaves recogniser, hint and capture unset, which readers take
 * as absent.
 */
#include "QuillonKit/Views/Live/QVNLiveHost.h"

#include "QuillonKit/Live/QVNLiveLinkController.h"
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/Views/Live/QVNScreenOCR.h"
#include "QuillonKit/Views/Screenshot.h"

#include <QPointer>

namespace tavrin::quillon {

namespace {

QDateTime systemNow()
{
    return QDateTime::currentDateTimeUtc();
}

QCoro::Task<std::optional<QByteArray>> hostPicture()
{
    auto capture = Screenshot::capturePNG(true);
    co_return co_await std::move(capture);
}

} // namespace

QVNLiveHost QVNLiveHost::system(QVNKitContext& kit)
{
    QVNLiveHost host;
    host.window = &Screenshot::hostWindow;
    host.appHidden = [] { return !Screenshot::isForeground(); };
    host.screenshot = &hostPicture;
    host.recognizer = screenOCR::systemRecognizer();
    host.clock = &systemNow;
    // A plain pointer into the kit's live link, so the kit has to outlive every copy of this host.
    host.hint = &kit.liveLink().actionHint();
    host.capture = &kit.capture();
    return host;
}

QVNLiveHost QVNLiveHost::of(QWidget* window)
{
    // The closures share this guarded pointer: once the widget is destroyed, window answers null
    // and screenshot answers none.
    QPointer<QWidget> held(window);
    QVNLiveHost host;
    host.window = [held] { return held.data(); };
    host.appHidden = [] { return false; };
    // Returns without suspending, so the lambda's capture is read while the lambda is alive.
    host.screenshot = [held]() -> QCoro::Task<std::optional<QByteArray>> {
        if (!held)
            co_return std::nullopt;
        co_return Screenshot::encodePNG(Screenshot::windowImage(held.data()));
    };
    host.clock = &systemNow;
    return host;
}

} // namespace tavrin::quillon
