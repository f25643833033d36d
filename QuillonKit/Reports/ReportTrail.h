#pragma once

// The kit's short, in-memory account of what the tester did: the current and recent screens,
// the breadcrumb trail that reports carry, and the breadcrumbs and events waiting to go to the
// testing session. Every bound drops the oldest entry. Time stamps are handed in by the caller
// (the kit's clock). Not thread-safe: the kit actor owns it.

#include "QuillonKit/Reports/BreadcrumbEntry.h"
#include "QuillonKit/Reports/ReportBreadcrumb.h"
#include "QuillonKit/Reports/SessionEventEntry.h"

#include <QStringList>

#include <deque>
#include <optional>
#include <set>
#include <vector>

namespace tavrin::quillon {

class ReportTrail final {
public:
    static constexpr std::size_t recentScreenLimit = 10;
    static constexpr std::size_t waitingLimit = 200;
    static constexpr std::size_t trailLimit = 50;

    // An entry waiting for the session, with its place in the order of recording, so that a
    // flush removes what it sent even when more was recorded (or dropped) meanwhile.
    template <typename Entry>
    struct Waiting {
        quint64 ordinal = 0;
        Entry entry;
    };

    // `capture` off: only the current and recent screens change. Answers whether it recorded.
    bool trackScreenView(const QString& name, bool capture, const QString& timestamp);
    bool trackTap(const std::optional<QString>& screen, bool capture, const QString& timestamp);
    // False (and nothing recorded) when the task was completed before.
    bool completeTask(const QString& taskId, const QString& timestamp);

    void recordBreadcrumb(const QString& type, const QString& message, const std::optional<QString>& screen,
                          const QString& timestamp);
    void recordEvent(const QString& type, const QMap<QString, QString>& data, const std::optional<QString>& screen,
                     const QString& timestamp);

    const std::optional<QString>& currentScreenName() const { return m_currentScreen; }
    QStringList recentScreens() const;
    // The last `limit` trail entries, oldest first; none for a limit of 0 or less.
    std::vector<ReportBreadcrumb> lastCrumbs(int limit) const;
    // Screens of the "navigation" crumbs, oldest first, without equal neighbours; the last `limit`.
    QStringList navigationPath(int limit) const;

    std::vector<Waiting<BreadcrumbEntry>> waitingBreadcrumbs() const;
    std::vector<Waiting<SessionEventEntry>> waitingEvents() const;
    // Removes the waiting entries up to and including `ordinal`.
    void breadcrumbsSent(quint64 ordinal);
    void eventsSent(quint64 ordinal);
    // Both buffers emptied; the trail and the screens stay.
    void dropWaiting();

private:
    std::optional<QString> m_currentScreen;
    std::deque<QString> m_recentScreens;
    std::deque<ReportBreadcrumb> m_trail;
    std::deque<Waiting<BreadcrumbEntry>> m_breadcrumbs;
    std::deque<Waiting<SessionEventEntry>> m_events;
    std::set<QString> m_completedTasks;
    quint64 m_nextOrdinal = 1;
};

} // namespace tavrin::quillon
