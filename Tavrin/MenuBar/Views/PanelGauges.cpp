/*
 * Turns counts and goal state into a word, an optional share and a colour, and keeps nothing
 * between calls. In goal and inbox the failure cases are tested first, so an ordinary reading
 * cannot hide them.
 */
#include "Tavrin/MenuBar/Views/PanelGauges.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/MenuBar/PanelTexts.h"

#include <algorithm>

namespace tavrin::panelGauges {

GaugeReading continuing(qsizetype active, qint64 limit, qsizetype inProgress)
{
    // The floor of 1 keeps the division defined. The share is not capped here: 9 active against a
    // limit of 7 gives about 1.29.
    const double share = double(active) / double(std::max<qint64>(limit, 1));
    return {panelTexts::continuingWord(active, limit, inProgress), share,
            active > limit ? Color::systemRed() : Color::systemGreen()};
}

std::optional<GaugeReading> focus(const QStringList& names)
{
    if (names.isEmpty())
        return std::nullopt;
    return GaugeReading{names.join(QStringLiteral(", ")), std::nullopt, Color::systemGray()};
}

GaugeReading goal(const PanelGoal& goal)
{
    if (goal.unsaved) // a goal only in memory is no goal set
        return {QStringLiteral("not saved"), std::nullopt, Color::systemRed()};
    if (goal.overdue > 0)
        return {QString::number(goal.overdue) + QStringLiteral(" overdue"), 1.0, Color::systemRed()};
    // Past this check goal.next holds a value, which the last return dereferences.
    if (!goal.next)
        return {QStringLiteral("none set"), std::nullopt, Color::systemGray()};
    return {goal.next->text + QStringLiteral(": ") + goal.next->status, goal.next->share,
            goal.next->near ? Color::systemOrange() : Color::systemGreen()};
}

GaugeReading inbox(qsizetype callouts, bool unreadable)
{
    if (unreadable) // an empty list read from nothing is no empty Inbox
        return {QStringLiteral("could not be read"), std::nullopt, Color::systemRed()};
    return {panelTexts::inboxWord(callouts), std::nullopt, Color::systemGray()};
}

} // namespace tavrin::panelGauges
