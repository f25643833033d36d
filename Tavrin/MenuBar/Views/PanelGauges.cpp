#include "Tavrin/MenuBar/Views/PanelGauges.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/MenuBar/PanelTexts.h"
#include "common/Text.h"

#include <algorithm>

namespace tavrin::panelGauges {

namespace {

constexpr qsizetype goalTextLength = 24;
constexpr qint64 nearDays = 3;

} // namespace

GaugeReading continuing(qsizetype active, qint64 limit, qsizetype inProgress)
{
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

GaugeReading goal(const std::vector<Goal>& goals, const QDateTime& now, const LocalCalendar& calendar)
{
    if (const auto overdue = Goals::overdue(goals, now, calendar); !overdue.empty())
        return {QString::number(overdue.size()) + QStringLiteral(" overdue"), 1.0, Color::systemRed()};
    const std::vector<Goal> open = Goals::open(goals);
    if (open.empty())
        return {QStringLiteral("none set"), std::nullopt, Color::systemGray()};
    const Goal& next = open.front();
    const GoalStatus status = Goals::status(next, now, calendar);
    std::optional<double> share;
    if (next.due > next.setAt)
        share = double(next.setAt.secsTo(now)) / double(next.setAt.secsTo(next.due));
    const bool near = status.kind == GoalStatus::Kind::Open && status.days <= nearDays;
    return {text::graphemePrefix(next.text, goalTextLength) + QStringLiteral(": ") + status.label(), share,
            near ? Color::systemOrange() : Color::systemGreen()};
}

GaugeReading inbox(qsizetype callouts)
{
    return {panelTexts::inboxWord(callouts), std::nullopt, Color::systemGray()};
}

} // namespace tavrin::panelGauges
