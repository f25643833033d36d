/*
 * Keeps the application's single feedback window in one static state. show() brings a visible
 * window forward, or else takes a screenshot and then lets open() build a new window around a new
 * BugReportView. install() has to come first, as open() does nothing without a service.
 */
#include "Tavrin/Beta/Views/BugReportWindow.h"

#include "QuillonKit/Views/Screenshot.h"
#include "Tavrin/Beta/QuillonKitService.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QScreen>
#include <QVBoxLayout>

namespace tavrin {

namespace {

struct WindowState {
    // Guarded: the window outlives no service it was installed over.
    QPointer<QuillonKitService> service;
    BugReportView::Parts parts;
    // The window deletes itself on closing, so both pointers turn null by themselves, and view()
    // then answers null.
    QPointer<QWidget> window;
    QPointer<BugReportView> view;
    bool opening = false;
};

WindowState& state()
{
    static WindowState held;
    return held;
}

void bringToFront(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

void BugReportWindow::install(QuillonKitService& service, BugReportView::Parts parts)
{
    state().service = &service;
    state().parts = std::move(parts);
}

BugReportView* BugReportWindow::view()
{
    return state().view;
}

bool BugReportWindow::isOpening()
{
    return state().opening;
}

void BugReportWindow::show()
{
    WindowState& held = state();
    if (held.window && held.window->isVisible()) {
        bringToFront(*held.window);
        return;
    }
    if (held.opening)
        return;
    // Spans the whole capture, so asking again meanwhile does not lead to a second window.
    held.opening = true;
    []() -> QCoro::Task<> {
        // Taken before the window is created, so the feedback window itself is not in the picture.
        auto capturing = quillon::Screenshot::capturePNG(false);
        std::optional<QByteArray> snapshot = co_await capturing;
        // Cleared before open(), which may return early; left set, it would block every later
        // show().
        state().opening = false;
        open(std::move(snapshot));
    }();
}

void BugReportWindow::open(std::optional<QByteArray> snapshot)
{
    WindowState& held = state();
    // The window sends through the service the application installed; there is none before.
    if (held.service.isNull())
        return;
    // A window that exists but is hidden is not reused.
    if (held.window)
        held.window->deleteLater();
    auto* window = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("beta.feedback"));
    window->setWindowTitle(QStringLiteral("Feedback"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // A copy, because each window adds its own onClose and the installed parts have to serve the
    // next window too.
    BugReportView::Parts parts = held.parts;
    parts.onClose = [target = QPointer<QWidget>(window)] {
        if (target)
            target->close();
    };
    auto* view = new BugReportView(*held.service, std::move(snapshot), std::move(parts));
    layout->addWidget(view);
    window->setFixedSize(460, 380);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Half of 460 by 380, which centres the window: with the area's centre at (960, 540) its
        // top left corner goes to (730, 350).
        window->move(area.center() - QPoint(230, 190));
    }
    held.window = window;
    held.view = view;
    bringToFront(*window);
}

} // namespace tavrin
