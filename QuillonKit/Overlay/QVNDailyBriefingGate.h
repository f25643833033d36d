#pragma once

// Whether the daily briefing is due: once per local day, and once more the same day for each
// batch of bug news not yet shown in one. The day and the news shown are remembered across
// launches. GUI thread only.

#include "QuillonKit/Overlay/QVNSeenIds.h"

#include "common/LocalCalendar.h"

#include <functional>
#include <optional>

namespace tavrin::quillon {

class QVNDailyBriefingGate final {
public:
    static constexpr char16_t dayKey[] = u"qvn_daily_briefing_day";
    static constexpr char16_t seenNewsKey[] = u"qvn_daily_briefing_seen_news";

    QVNDailyBriefingGate(Defaults defaults, std::function<QDateTime()> clock,
                         std::function<LocalCalendar()> calendar = LocalCalendar::current);

    // `newsIds`: the ids of the bug news the briefing would show now.
    bool isDue(const QStringList& newsIds) const;
    void remember(const QStringList& newsIds);

    const std::optional<QString>& day() const { return m_day; }
    const QVNSeenIds& seenNews() const { return m_seenNews; }

private:
    QString today() const;

    Defaults m_defaults;
    std::function<QDateTime()> m_clock;
    std::function<LocalCalendar()> m_calendar;
    QVNSeenIds m_seenNews;
    std::optional<QString> m_day;
};

} // namespace tavrin::quillon
