#include "QuillonKit/Views/Live/QVNLiveHost.h"

#include "QuillonKit/Views/Live/QVNScreenOCR.h"

#include <QApplication>
#include <QBuffer>
#include <QPixmap>
#include <QPointer>

namespace tavrin::quillon {

namespace liveHost {

QWidget* largestWindow()
{
    QWidget* largest = nullptr;
    qint64 largestArea = -1;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        const Qt::WindowType type = window->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            continue;
        const qint64 area = qint64(window->width()) * window->height();
        if (area > largestArea) {
            largest = window;
            largestArea = area;
        }
    }
    return largest;
}

std::optional<QByteArray> grabPNG(QWidget* window)
{
    if (!window)
        return std::nullopt;
    const QPixmap picture = window->grab();
    if (picture.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer into(&png);
    into.open(QIODevice::WriteOnly);
    if (!picture.save(&into, "PNG"))
        return std::nullopt;
    return png;
}

} // namespace liveHost

namespace {

bool applicationHidden()
{
    return QGuiApplication::applicationState() == Qt::ApplicationHidden;
}

} // namespace

QVNLiveHost QVNLiveHost::system()
{
    QVNLiveHost host;
    host.window = &liveHost::largestWindow;
    host.appHidden = &applicationHidden;
    host.screenshot = []() -> QCoro::Task<std::optional<QByteArray>> { co_return liveHost::grabPNG(liveHost::largestWindow()); };
    host.recognizer = screenOCR::systemRecognizer();
    host.clock = [] { return QDateTime::currentDateTimeUtc(); };
    return host;
}

QVNLiveHost QVNLiveHost::of(QWidget* window)
{
    QPointer<QWidget> held(window);
    QVNLiveHost host;
    host.window = [held] { return held.data(); };
    host.appHidden = [] { return false; };
    host.screenshot = [held]() -> QCoro::Task<std::optional<QByteArray>> { co_return liveHost::grabPNG(held.data()); };
    host.clock = [] { return QDateTime::currentDateTimeUtc(); };
    return host;
}

} // namespace tavrin::quillon
