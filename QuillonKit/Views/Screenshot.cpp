/*
 * Picks one top-level widget to stand for the application, grabs it, cuts the grab to the widget's
 * contents rectangle and encodes the result as PNG. The choice is split in two: factsOf and
 * topLevelsInOrder ask Qt, while chooseHost works on plain WindowFacts and needs no widget.
 * Nothing is stored between calls. Failure travels on as a null widget, a null image or an absent
 * value, so a missing host ends both captures without an error path of its own.
 */
#include "QuillonKit/Views/Screenshot.h"

#include "common/RunOnIoPool.h"

#include <QApplication>
#include <QBuffer>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace tavrin::quillon {

namespace {

Screenshot::WindowFacts factsOf(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    const Qt::WindowFlags flags = window.windowFlags();
    Screenshot::WindowFacts facts;
    facts.visible = window.isVisible() && !window.isMinimized();
    facts.normalLevel = !(flags & (Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint));
    // Dialog, tool and popup types contain the Qt::Window bit plus others, so equality with
    // Qt::Window is what marks an ordinary window.
    facts.panel = type != Qt::Window;
    facts.hasContent = window.windowHandle() != nullptr;
    facts.className = QString::fromLatin1(window.metaObject()->className());
    facts.size = window.size();
    return facts;
}

// Top-level widgets in the order their windows were made: QApplication's own list has none.
std::vector<QWidget*> topLevelsInOrder()
{
    std::vector<QWidget*> ordered;
    const QWidgetList widgets = QApplication::topLevelWidgets();
    // A widget with no native window yet has a null handle, matches no entry and is left out.
    for (QWindow* window : QGuiApplication::allWindows())
        for (QWidget* widget : widgets)
            if (widget->windowHandle() == window)
                ordered.push_back(widget);
    return ordered;
}

} // namespace

bool Screenshot::isForeground()
{
    // An application that is merely inactive, behind another program's window, still counts.
    return QGuiApplication::applicationState() != Qt::ApplicationHidden;
}

std::optional<std::size_t> Screenshot::chooseHost(const std::vector<WindowFacts>& windows)
{
    std::optional<std::size_t> chosen;
    double chosenArea = 0;
    for (std::size_t index = 0; index < windows.size(); ++index) {
        const WindowFacts& facts = windows[index];
        if (!facts.visible || !facts.normalLevel || facts.panel || !facts.hasContent
            || facts.className.contains(QLatin1String("StatusBar")))
            continue;
        const double area = facts.size.width() * facts.size.height();
        // The strict comparison keeps the earlier of equal windows: with areas 480000, 786432 and
        // 786432, index 1 wins. Without the !chosen test a sole kept window of area 0 would be
        // passed over.
        if (!chosen || area > chosenArea) {
            chosen = index;
            chosenArea = area;
        }
    }
    return chosen;
}

QWidget* Screenshot::hostWindow()
{
    const std::vector<QWidget*> windows = topLevelsInOrder();
    std::vector<WindowFacts> facts;
    facts.reserve(windows.size());
    for (QWidget* window : windows)
        facts.push_back(factsOf(*window));
    const std::optional<std::size_t> chosen = chooseHost(facts);
    return chosen ? windows[*chosen] : nullptr;
}

std::optional<QImage> Screenshot::crop(const QImage& image, const QRectF& rect, const QSizeF& windowSize)
{
    // The negated comparisons turn away NaN as well as zero and negative sizes, before the
    // divisions below.
    if (!(windowSize.width() > 0) || !(windowSize.height() > 0) || image.isNull())
        return std::nullopt;
    const double scaleX = image.width() / windowSize.width();
    const double scaleY = image.height() / windowSize.height();
    // Rounds outwards so that partly covered pixels are kept. A 200x100 image of a 100x50 window
    // has scale 2; a 20x10 rectangle at (10.3, 5) gives left 20, top 10, right 61 and bottom 30, a
    // cut of 41x20 pixels.
    const double left = std::floor(rect.x() * scaleX);
    const double top = std::floor(rect.y() * scaleY);
    const double right = std::ceil((rect.x() + rect.width()) * scaleX);
    const double bottom = std::ceil((rect.y() + rect.height()) * scaleY);
    // A QRect built from two points includes both corners, hence the -1 on the right and bottom
    // edges.
    const QRect scaled(QPoint(int(left), int(top)), QPoint(int(right) - 1, int(bottom) - 1));
    const QRect cut = scaled.intersected(image.rect());
    if (cut.isEmpty())
        return std::nullopt;
    if (cut.size() == image.size())
        return image;
    return image.copy(cut);
}

QImage Screenshot::windowImage(QWidget* window)
{
    if (!window || window->width() <= 0 || window->height() <= 0)
        return {};
    const QImage image = window->grab().toImage();
    // The grab holds the window's widgets alone; the crop keeps it that way should the window
    // ever draw a frame of its own around them.
    const QRect content = window->contentsRect();
    // On a high-density screen the grab has more pixels than window->size() has points; crop works
    // out the factor from the two sizes.
    return crop(image, QRectF(content), QSizeF(window->size())).value_or(QImage());
}

std::optional<QByteArray> Screenshot::encodePNG(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> Screenshot::capturePNGNow(bool)
{
    if (!isForeground())
        return std::nullopt;
    return encodePNG(windowImage(hostWindow()));
}

QCoro::Task<std::optional<QByteArray>> Screenshot::capturePNG(bool)
{
    if (!isForeground())
        co_return std::nullopt;
    const QImage image = windowImage(hostWindow());
    if (image.isNull())
        co_return std::nullopt;
    // The lambda holds its own QImage, so the pool works on the pixels and touches no widget.
    auto encode = [image] { return encodePNG(image); };
    co_return co_await runOnIoPool(std::move(encode));
}

} // namespace tavrin::quillon
