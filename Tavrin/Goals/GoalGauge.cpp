/*
 * Reduces the goal list to what the panel gauge shows: any overdue goal leaves just the count,
 * otherwise the first open goal fills the line.
 */
#include "Tavrin/Goals/GoalGauge.h"

#include "Tavrin/Goals/Goals.h"
#include "common/Text.h"

namespace tavrin::goalGauge {

namespace {

constexpr qsizetype textLength = 24;
constexpr qint64 nearDays = 3;

} // namespace

PanelGoal reading(const std::vector<Goal>& goals, const QDateTime& now, const LocalCalendar& calendar)
{
    PanelGoal shown;
    shown.overdue = qsizetype(Goals::overdue(goals, now, calendar).size());
    if (shown.overdue > 0)
        return shown;
    const std::vector<Goal> open = Goals::open(goals);
    if (open.empty())
        return shown;
    const Goal& next = open.front();
    const GoalStatus status = Goals::status(next, now, calendar);
    PanelGoal::Next line{text::graphemePrefix(next.text, textLength), status.label(), std::nullopt,
                         status.kind == GoalStatus::Kind::Open && status.days <= nearDays};
    // Without a due later than setAt there is no span to divide by, so the share stays empty. Five
    // days into a ten-day goal give 0.5.
    if (next.due > next.setAt)
        line.share = double(next.setAt.secsTo(now)) / double(next.setAt.secsTo(next.due));
    shown.next = std::move(line);
    return shown;
}

} // namespace tavrin::goalGauge
