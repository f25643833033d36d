/*
 * Reads the overlay's counts one after another through the kit calls and announces each one once
 * it is stored, so the views can fill in step by step. refreshCounts ends by running
 * updateMessages, which can also run alone and therefore checks access and token for itself. The
 * object may be destroyed during a wait, so both take a QPointer before the first one and test it
 * before touching a member again.
 */
#include "QuillonKit/Overlay/OverlayCounts.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/QVNLog.h"

#include <QPointer>

#include <exception>

namespace tavrin::quillon {

OverlayCounts::OverlayCounts(const OverlayKitCalls& kit, const QVNAccessModel& access,
                             std::shared_ptr<QVNChecklistModel> checklist)
    : m_kit(kit), m_access(access), m_checklist(std::move(checklist))
{
}

QCoro::Task<> OverlayCounts::refreshCounts()
{
    if (m_access.access() != QVNAccess::ready || !m_kit.hasKit())
        co_return;
    QPointer<OverlayCounts> self(this);
    auto counting = m_kit.cachedCrashCount();
    const qsizetype crashes = co_await counting;
    if (!self)
        co_return;
    m_crashCount = crashes;
    Q_EMIT changed();
    auto asking = m_kit.hasAccessToken();
    const bool token = co_await asking;
    // The crash count needs no token and is already announced here; without a token the other
    // values keep what they held.
    if (!self || !token)
        co_return;
    // The checklist outlives a load it runs: the overlay's model holds it.
    const std::shared_ptr<QVNChecklistModel> checklist = m_checklist;
    auto loading = checklist->load();
    co_await loading;
    if (!self)
        co_return;
    // A failed read is logged and leaves the old count, and the tasks and notifications are still
    // read after it.
    try {
        auto fetching = m_kit.retestCount(QStringLiteral("pending"));
        const qsizetype retests = co_await fetching;
        if (!self)
            co_return;
        m_retestCount = retests;
        Q_EMIT changed();
    } catch (const std::exception& error) {
        qvnlog::append(QStringLiteral("warning"), u"retests not read: "_qs + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    try {
        auto fetching = m_kit.assignedTasks();
        const AssignedTasks tasks = co_await fetching;
        if (!self)
            co_return;
        // No assigned tasks clears the progress instead of storing 0 of 0, which
        // overlayTexts::taskProgress would word as all done.
        if (tasks.total >= 1)
            m_taskProgress = TaskProgress{tasks.completed, tasks.total};
        else
            m_taskProgress.reset();
        Q_EMIT changed();
    } catch (const std::exception& error) {
        qvnlog::append(QStringLiteral("warning"), u"tasks not read: "_qs + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    auto updating = updateMessages();
    co_await updating;
}

QCoro::Task<> OverlayCounts::updateMessages()
{
    if (m_access.access() != QVNAccess::ready || !m_kit.hasKit())
        co_return;
    QPointer<OverlayCounts> self(this);
    auto asking = m_kit.hasAccessToken();
    const bool token = co_await asking;
    if (!self || !token)
        co_return;
    // Stays empty only when the read throws, so a failure keeps the old news while an answer with
    // an unread count of 0 is stored.
    std::optional<NotificationsResult> result;
    try {
        auto fetching = m_kit.notifications(20, true);
        result = co_await fetching;
    } catch (const std::exception& error) {
        qvnlog::append(QStringLiteral("warning"), u"notifications not read: "_qs + QString::fromUtf8(error.what()));
    }
    if (!self || !result)
        co_return;
    m_unreadCount = result->unreadCount;
    m_bugNews = QVNBugNews::from(result->notifications);
    Q_EMIT changed();
    // Comes after both members are set, so a listener already finds the new bug news.
    Q_EMIT newsRead();
}

} // namespace tavrin::quillon
