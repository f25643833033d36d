/*
 * Holds one notice at a time and lets a paused coroutine take it down. show() replaces the notice,
 * signals the change and starts takeDownLater() without waiting for it. thank() first asks the
 * running kit for the tester's handle on the kit's thread, then ends in show().
 */
#include "QuillonKit/Overlay/QVNUIState.h"

#include "QuillonKit/KitThread.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Reports/QVNSubmitThanks.h"

#include <QPointer>

namespace tavrin::quillon {

QColor qvnPurple()
{
    static const QColor purple = QColor::fromRgb(124, 58, 237);
    return purple;
}

QVNUIState::QVNUIState(ViewPacing pacing, std::function<std::shared_ptr<QuillonKit>()> kit)
    : m_pacing(std::move(pacing)), m_kit(std::move(kit))
{
}

QColor QVNUIState::green()
{
    return QColor::fromRgb(52, 199, 89);
}

QColor QVNUIState::orange()
{
    return QColor::fromRgb(255, 149, 0);
}

void QVNUIState::show(const QString& text, const QColor& color, double seconds)
{
    // The fresh id keeps two notices with equal text and colour distinct, so the first one's timer
    // cannot take down the second.
    const Notice notice{QUuid::createUuid(), text, color};
    m_notice = notice;
    Q_EMIT noticeChanged();
    takeDownLater(notice, std::chrono::milliseconds(qint64(seconds * 1000.0)));
}

QCoro::Task<> QVNUIState::takeDownLater(Notice notice, std::chrono::milliseconds after)
{
    // This object may be destroyed during the pause, so the guarded pointer is checked before any
    // member is read.
    QPointer<QVNUIState> self(this);
    auto waiting = m_pacing.pause(after);
    co_await waiting;
    // A newer notice keeps its own time.
    if (!self || m_notice != notice)
        co_return;
    m_notice.reset();
    Q_EMIT noticeChanged();
}

QCoro::Task<> QVNUIState::thank(bool queued, bool bugReport)
{
    const std::shared_ptr<QuillonKit> kit = runningKit(m_kit);
    if (!kit)
        co_return;
    QPointer<QVNUIState> self(this);
    auto asking = onKitThread([kit]() -> QCoro::Task<std::optional<QString>> {
        auto tester = kit->session().testerHandle();
        std::optional<QString> handle = co_await tester;
        // The phone handle stands in only when the session gives no tester handle.
        if (!handle)
            handle = kit->session().phoneHandle();
        co_return handle;
    });
    const std::optional<QString> handle = co_await asking;
    if (!self)
        co_return;
    const bool reward = bugReport && m_showCompensation;
    show(QVNSubmitThanks::text(handle, queued, bugReport, reward), queued ? orange() : green(), thanksSeconds);
}

} // namespace tavrin::quillon
