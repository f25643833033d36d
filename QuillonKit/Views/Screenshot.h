#pragma once

// The picture a report carries: the host application's main window as PNG bytes. The host window
// is the largest visible, normal-level top-level window that is no dialog, tool or popup; the
// window's own widgets are drawn (QWidget::grab), so the title bar, the shadow and the pointer
// are never in it. Nothing is hidden here: callers that must keep the kit's floating views out
// raise QVNCaptureState::hidesChrome around the capture. GUI thread unless said otherwise.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace tavrin::quillon {

struct Screenshot {
    // What decides whether a window may stand for the application.
    struct WindowFacts {
        bool visible = false;
        bool normalLevel = false; // neither kept on top nor below the others
        bool panel = false; // a dialog, sheet, tool window, popup or splash
        bool hasContent = false;
        QString className;
        QSizeF size;
    };

    // True unless the application is hidden.
    static bool isForeground();
    static QWidget* hostWindow();
    // The index of the window that stands for the application, of windows in their list order:
    // the largest kept one, the earlier on equal areas; absent when none is kept.
    static std::optional<std::size_t> chooseHost(const std::vector<WindowFacts>& windows);

    // Captures on the GUI thread and encodes the PNG on the I/O pool, so the GUI thread does
    // not stall on a large window. Absent when hidden, without a host window, or when encoding
    // fails. `afterScreenUpdates` is accepted and has no effect.
    static QCoro::Task<std::optional<QByteArray>> capturePNG(bool afterScreenUpdates);
    // The same, encoded on the calling (GUI) thread.
    static std::optional<QByteArray> capturePNGNow(bool afterScreenUpdates);

    // The host window's image, cut to its content; null when there is nothing to draw.
    static QImage windowImage(QWidget* window);
    // The part of `image` that `rect` (points, top-left origin, relative to the window) covers
    // when the whole image stands for a window of `windowSize` points; absent for a window of
    // no size or a rectangle wholly outside the image. A rectangle that covers the whole image
    // answers the image itself.
    static std::optional<QImage> crop(const QImage& image, const QRectF& rect, const QSizeF& windowSize);
    // PNG bytes of `image`, without encoder options; absent when it cannot be encoded. Any thread.
    static std::optional<QByteArray> encodePNG(const QImage& image);
};

} // namespace tavrin::quillon
