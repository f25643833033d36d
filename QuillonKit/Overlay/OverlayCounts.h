#pragma once

// The counts and news the overlay keeps current: the crashes kept for later, the retests, the
// assigned tasks' progress and the unread notifications with the bug news among them. Read only
// while the tester's access is ready and the kit runs; a failed read keeps what was there and goes
// to the kit's log. GUI thread only.

#include "QuillonKit/Checklists/QVNChecklistModel.h"
#include "QuillonKit/Overlay/OverlayKitCalls.h"
#include "QuillonKit/Overlay/QVNBugNews.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace tavrin::quillon {

class QVNAccessModel;

struct TaskProgress {
    qint64 done = 0;
    qint64 total = 0;
    bool operator==(const TaskProgress&) const = default;
};

class OverlayCounts final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverlayCounts)

public:
    OverlayCounts(const OverlayKitCalls& kit, const QVNAccessModel& access,
                  std::shared_ptr<QVNChecklistModel> checklist);

    qint64 crashCount() const { return m_crashCount; }
    qint64 retestCount() const { return m_retestCount; }
    qint64 unreadCount() const { return m_unreadCount; }
    const std::optional<TaskProgress>& taskProgress() const { return m_taskProgress; }
    const std::vector<QVNBugNews>& bugNews() const { return m_bugNews; }

    // Everything read afresh: the crashes, then with a token the checklist, the retests, the
    // tasks and the notifications.
    QCoro::Task<> refreshCounts();
    // The notifications alone.
    QCoro::Task<> updateMessages();

Q_SIGNALS:
    void changed();
    // The notifications were read; the bug news may hold news not announced yet.
    void newsRead();

private:
    const OverlayKitCalls& m_kit;
    const QVNAccessModel& m_access;
    std::shared_ptr<QVNChecklistModel> m_checklist;
    qint64 m_crashCount = 0;
    qint64 m_retestCount = 0;
    qint64 m_unreadCount = 0;
    std::optional<TaskProgress> m_taskProgress;
    std::vector<QVNBugNews> m_bugNews;
};

} // namespace tavrin::quillon
