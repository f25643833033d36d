/*
 * Records screen views, taps and finished tasks in bounded lists and hands out copies of them. A
 * breadcrumb goes into two lists: the trail, which reading never empties, and the waiting list,
 * which is cut once the caller reports it as sent. To flush, the caller copies the waiting
 * entries, sends them and passes back the last ordinal it sent.
 */
#include "QuillonKit/Reports/ReportTrail.h"

namespace tavrin::quillon {

namespace {

template <typename Entry>
void append(std::deque<Entry>& list, Entry entry, std::size_t limit)
{
    list.push_back(std::move(entry));
    while (list.size() > limit)
        list.pop_front();
}

// Relies on ordinals rising from front to back, which holds because entries are only appended with
// a growing counter. With 4, 6 and 9 waiting, ordinal 6 leaves 9; an ordinal already removed
// changes nothing.
template <typename Entry>
void removeUpTo(std::deque<Entry>& list, quint64 ordinal)
{
    while (!list.empty() && list.front().ordinal <= ordinal)
        list.pop_front();
}

} // namespace

bool ReportTrail::trackScreenView(const QString& name, bool capture, const QString& timestamp)
{
    m_currentScreen = name;
    // Only a repeat of the latest screen is skipped: A, A, B, A is kept as A, B, A.
    if (m_recentScreens.empty() || m_recentScreens.back() != name)
        append(m_recentScreens, name, recentScreenLimit);
    if (!capture)
        return false;
    recordBreadcrumb(QStringLiteral("navigation"), QStringLiteral("Screen: ") + name, name, timestamp);
    recordEvent(QStringLiteral("screen_view"), {{QStringLiteral("screen"), name}}, name, timestamp);
    return true;
}

bool ReportTrail::trackTap(const std::optional<QString>& screen, bool capture, const QString& timestamp)
{
    if (!capture)
        return false;
    QMap<QString, QString> data;
    if (screen)
        data.insert(QStringLiteral("screen"), *screen);
    recordEvent(QStringLiteral("tap"), data, screen, timestamp);
    // The crumb carries no screen of its own, only its name in the message; the event above holds
    // the screen as a field.
    recordBreadcrumb(QStringLiteral("user_action"),
                     screen ? QStringLiteral("Tap on ") + *screen : QStringLiteral("Tap"), std::nullopt, timestamp);
    return true;
}

bool ReportTrail::completeTask(const QString& taskId, const QString& timestamp)
{
    // The insert is both test and mark, so a second call for the same task stops here. The set has
    // no bound, unlike the lists.
    if (!m_completedTasks.insert(taskId).second)
        return false;
    recordBreadcrumb(QStringLiteral("user_action"), QStringLiteral("Task complete: ") + taskId, std::nullopt,
                     timestamp);
    return true;
}

void ReportTrail::recordBreadcrumb(const QString& type, const QString& message, const std::optional<QString>& screen,
                                   const QString& timestamp)
{
    // Breadcrumbs and events draw from one counter, so ordinals within one list can have gaps. The
    // two entry types take message and timestamp in opposite order.
    append(m_breadcrumbs, Waiting<BreadcrumbEntry>{m_nextOrdinal++, {type, message, timestamp}}, waitingLimit);
    append(m_trail, ReportBreadcrumb{type, timestamp, message, screen}, trailLimit);
}

void ReportTrail::recordEvent(const QString& type, const QMap<QString, QString>& data,
                              const std::optional<QString>& screen, const QString& timestamp)
{
    append(m_events, Waiting<SessionEventEntry>{m_nextOrdinal++, {type, data, screen, timestamp}}, waitingLimit);
}

QStringList ReportTrail::recentScreens() const
{
    return QStringList(m_recentScreens.begin(), m_recentScreens.end());
}

std::vector<ReportBreadcrumb> ReportTrail::lastCrumbs(int limit) const
{
    if (limit <= 0)
        return {};
    // Capping at the trail's size keeps the start iterator from running before the beginning.
    const std::size_t count = std::min<std::size_t>(std::size_t(limit), m_trail.size());
    return {m_trail.end() - std::ptrdiff_t(count), m_trail.end()};
}

QStringList ReportTrail::navigationPath(int limit) const
{
    QStringList path;
    // Neighbours are merged before the limit is applied: A, A, B with a limit of 2 gives A, B.
    for (const ReportBreadcrumb& crumb : m_trail)
        if (crumb.type == u"navigation" && crumb.screen && (path.isEmpty() || path.last() != *crumb.screen))
            path.append(*crumb.screen);
    if (limit <= 0)
        return {};
    return path.mid(std::max<qsizetype>(0, path.size() - limit));
}

std::vector<ReportTrail::Waiting<BreadcrumbEntry>> ReportTrail::waitingBreadcrumbs() const
{
    return {m_breadcrumbs.begin(), m_breadcrumbs.end()};
}

std::vector<ReportTrail::Waiting<SessionEventEntry>> ReportTrail::waitingEvents() const
{
    return {m_events.begin(), m_events.end()};
}

void ReportTrail::breadcrumbsSent(quint64 ordinal)
{
    removeUpTo(m_breadcrumbs, ordinal);
}

void ReportTrail::eventsSent(quint64 ordinal)
{
    removeUpTo(m_events, ordinal);
}

void ReportTrail::dropWaiting()
{
    // The ordinal counter is not reset. A late confirmation for entries copied before the drop
    // therefore cannot remove entries recorded after it.
    m_breadcrumbs.clear();
    m_events.clear();
}

} // namespace tavrin::quillon
