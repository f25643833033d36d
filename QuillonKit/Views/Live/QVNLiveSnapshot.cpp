#include "QuillonKit/Views/Live/QVNLiveSnapshot.h"

#include "QuillonKit/QVNLog.h"
#include "QuillonKit/Views/Live/QVNScreenReader.h"

#include <QPointer>

namespace tavrin::quillon {

QCoro::Task<QJsonObject> QVNLiveSnapshot::take(QVNLiveContext context, QVNLiveStateProvider state,
                                               bool includeScreenshot, QVNLiveHost host)
{
    std::optional<QByteArray> png;
    if (!host.appHidden() && host.window()) {
        auto shot = host.screenshot();
        png = co_await std::move(shot);
    }
    QPointer<QWidget> window = host.window();
    auto reading = screenReader::readScreen(window, png, textLimit, host.recognizer);
    QVNLiveSnapshotDocument document;
    document.texts = co_await std::move(reading);
    document.capturedAt = host.clock();
    document.context = std::move(context);
    document.logs = qvnlog::newest(QVNLiveSnapshotDocument::logLimit);
    document.appState = QVNLiveSnapshotDocument::appStateOf(state);
    if (includeScreenshot)
        document.screenshotPNG = png;
    document.hasWindow = host.window() != nullptr;
    co_return document.toJson();
}

QCoro::Task<QJsonObject> QVNLiveSnapshot::take(QVNLiveContext context, QVNLiveStateProvider state,
                                               bool includeScreenshot)
{
    auto taking = take(std::move(context), std::move(state), includeScreenshot, QVNLiveHost::system());
    co_return co_await std::move(taking);
}

} // namespace tavrin::quillon
