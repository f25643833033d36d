/*
 * Compares the local day and the current news ids with those remembered earlier. isDue() changes
 * nothing; the caller has to pass the ids to remember() when it shows the briefing, or the next
 * check is due again.
 */
#include "QuillonKit/Overlay/QVNDailyBriefingGate.h"

#include "QuillonKit/QVNLocalDay.h"

namespace tavrin::quillon {

QVNDailyBriefingGate::QVNDailyBriefingGate(Defaults defaults, std::function<QDateTime()> clock,
                                           std::function<LocalCalendar()> calendar)
    : m_defaults(defaults),
      m_clock(std::move(clock)),
      m_calendar(std::move(calendar)),
      m_seenNews(QString::fromUtf16(seenNewsKey), defaults)
{
    // A stored value that is no string leaves the day unset, which makes the briefing due.
    const QJsonValue stored = m_defaults.value(QString::fromUtf16(dayKey));
    if (stored.isString())
        m_day = stored.toString();
}

QString QVNDailyBriefingGate::today() const
{
    return qvnLocalDay(m_clock(), m_calendar());
}

bool QVNDailyBriefingGate::isDue(const QStringList& newsIds) const
{
    if (!m_day || *m_day != today())
        return true;
    for (const QString& id : newsIds) {
        if (!m_seenNews.contains(id))
            return true;
    }
    return false;
}

void QVNDailyBriefingGate::remember(const QStringList& newsIds)
{
    m_day = today();
    m_defaults.setValue(QString::fromUtf16(dayKey), *m_day);
    m_seenNews.add(newsIds);
}

} // namespace tavrin::quillon
