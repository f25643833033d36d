/*
 * Builds the snapshot across two waits: first for the screenshot, then for the texts read from the
 * window and that picture. The time and the log lines are taken after both, so they belong to the
 * end of the reading, while the context and state are those the caller passed in. The host is
 * asked for its window anew after each wait, as the window may have gone meanwhile.
 */
#include "QuillonKit/Views/Live/QVNLiveSnapshot.h"

#include "QuillonKit/QVNLog.h"
#include "QuillonKit/Views/Live/QVNChromeHidden.h"
#include "QuillonKit/Views/Live/QVNScreenReader.h"

#include <QGuiApplication>
#include <QPointer>

namespace tavrin::quillon {

QCoro::Task<QJsonObject> QVNLiveSnapshot::take(LiveContext context, QVNLiveApp app, LiveStateProvider state,
                                               bool includeScreenshot, QVNLiveHost host)
{
    std::optional<QByteArray> png;
    if (!host.appHidden() && host.window()) {
        // Held across the wait, so the picture is complete before the block ends and the guard is
        // released; the slower reading runs without it.
        const QVNChromeHidden hidden(host.capture);
        auto shot = host.screenshot();
        png = co_await std::move(shot);
    }
    QPointer<QWidget> window = host.window();
    auto reading = screenReader::readScreen(window, png, textLimit, host.recognizer);
    QVNLiveSnapshotDocument document;
    document.texts = co_await std::move(reading);
    document.capturedAt = host.clock();
    document.context = std::move(context);
    document.app = std::move(app);
    document.logs = qvnlog::newest(QVNLiveSnapshotDocument::logLimit);
    document.appState = QVNLiveSnapshotDocument::appStateOf(state);
    if (includeScreenshot)
        document.screenshotPNG = png;
    document.hasWindow = host.window() != nullptr;
    co_return document.toJson();
}

QVNLiveApp QVNLiveSnapshot::applicationFacts()
{
    QVNLiveApp app;
    app.name = QGuiApplication::applicationDisplayName();
    if (app.name.isEmpty())
        app.name = QCoreApplication::applicationName();
    if (!QCoreApplication::applicationVersion().isEmpty())
        app.version = QCoreApplication::applicationVersion();
    return app;
}

} // namespace tavrin::quillon
