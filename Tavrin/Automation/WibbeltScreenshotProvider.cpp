/*
 * Turns the application's top-level widgets into candidates, lets WindowChoice::choose pick one
 * and paints that widget into a pixmap, which comes back as PNG bytes. The coroutine finishes
 * without suspending, so the work runs on the calling thread, which must be the GUI thread.
 */
#include "Tavrin/Automation/WibbeltScreenshotProvider.h"

#include "Tavrin/Automation/WindowChoice.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace tavrin {

QCoro::Task<std::optional<QByteArray>> WibbeltScreenshotProvider::captureScreenshot()
{
    co_return capture();
}

std::optional<QByteArray> WibbeltScreenshotProvider::capture()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    std::vector<WindowChoice::Candidate> candidates;
    qint64 order = 0;
    for (const QWidget* window : windows) {
        // Qt does not number windows; the order of creation stands in for it.
        candidates.push_back({window->isVisible() && !window->size().isEmpty(), window == QApplication::activeWindow(),
                              qint64(window->width()) * window->height(), order++});
    }
    const std::optional<size_t> chosen = WindowChoice::choose(candidates);
    if (!chosen)
        return std::nullopt;
    // Candidates were pushed in list order with none left out, so the chosen position fits both
    // lists.
    QWidget* window = windows.at(qsizetype(*chosen));
    QPixmap picture(window->size());
    // DrawChildren alone leaves out the window's own background, and a new pixmap's content is
    // undefined.
    picture.fill(window->palette().color(QPalette::Window));
    QPainter painter(&picture);
    window->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

} // namespace tavrin
