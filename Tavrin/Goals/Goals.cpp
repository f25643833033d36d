/*
 * Works out what goal views show from a goal list, a moment and a calendar, keeping no state
 * between calls. The status function decides between reached, overdue and open, and the overdue
 * list, the note and the timeline all take their answer from it. The open list sets the order by
 * due date that the overdue list and the search for a project's goal rely on. The conversion of
 * project goals stands apart and only builds new goals.
 */
#include "Tavrin/Goals/Goals.h"

#include "common/Dates.h"

#include <algorithm>

namespace tavrin::Goals {

namespace {

// Strict, so equal due dates count as ties and a stable sort leaves them in list order.
bool dueEarlier(const Goal& a, const Goal& b)
{
    return a.due < b.due;
}

// The state must be the one computed for this same goal: a reached state has its reachedAt
// dereferenced unchecked. No bucket means the goal stays out of the timeline.
std::optional<GoalBucket> bucketOf(const Goal& goal, const GoalStatus& state, const QDateTime& weekEnd,
                                   const QDateTime& aheadLimit, const QDateTime& reachedSince)
{
    switch (state.kind) {
    case GoalStatus::Kind::Reached:
        if (*goal.reachedAt >= reachedSince)
            return GoalBucket::Reached;
        return std::nullopt;
    case GoalStatus::Kind::Overdue:
        return GoalBucket::Overdue;
    case GoalStatus::Kind::Open:
        break;
    }
    // The week's end is exclusive and the 30-day limit inclusive. On Wednesday 10 June, with weeks
    // starting on Monday, a goal due 15 June at 00:00 falls in Next30Days, as does one due 10 July
    // at 00:00; one due later on 10 July is Later.
    if (goal.due < weekEnd)
        return GoalBucket::ThisWeek;
    return goal.due <= aheadLimit ? GoalBucket::Next30Days : GoalBucket::Later;
}

} // namespace

GoalStatus status(const Goal& goal, const QDateTime& now, const LocalCalendar& calendar)
{
    if (goal.reached())
        return GoalStatus::reached();
    // Zero days still counts as open; -3 becomes overdue by 3, so the stored count is positive.
    const qint64 days = calendar.daysBetween(now, goal.due);
    return days >= 0 ? GoalStatus::open(days) : GoalStatus::overdue(-days);
}

std::vector<Goal> open(const std::vector<Goal>& goals)
{
    std::vector<Goal> result;
    std::copy_if(goals.begin(), goals.end(), std::back_inserter(result), [](const Goal& g) { return !g.reached(); });
    std::stable_sort(result.begin(), result.end(), dueEarlier);
    return result;
}

std::vector<Goal> overdue(const std::vector<Goal>& goals, const QDateTime& now, const LocalCalendar& calendar)
{
    std::vector<Goal> result = open(goals);
    // Filtering after the sort keeps the open order without sorting again.
    std::erase_if(result, [&](const Goal& g) { return !status(g, now, calendar).isOverdue(); });
    return result;
}

std::optional<Goal> openGoal(const QString& projectPath, const std::vector<Goal>& goals)
{
    // The list is sorted, so the first match is the project's earliest due goal.
    for (const Goal& goal : open(goals)) {
        if (goal.projects.contains(projectPath))
            return goal;
    }
    return std::nullopt;
}

std::optional<QString> openGoalNote(const QString& projectPath, const std::vector<Goal>& goals, const QDateTime& now,
                                    const LocalCalendar& calendar)
{
    const std::optional<Goal> goal = openGoal(projectPath, goals);
    if (!goal)
        return std::nullopt;
    return QStringLiteral("Goal: ") + goal->text + QStringLiteral(" · ") + status(*goal, now, calendar).label();
}

std::vector<GoalSection> timeline(const std::vector<Goal>& goals, const QDateTime& now, const LocalCalendar& calendar)
{
    const QDateTime weekEnd = calendar.addDays(calendar.startOfWeek(now), 7);
    const QDateTime aheadLimit = calendar.addDays(calendar.startOfDay(now), 30);
    // Thirty days on the user's wall clock, which across a change of summer time is not 30 × 24 h.
    const QDateTime reachedSince = calendar.addDays(now, -30);
    std::vector<GoalSection> sections;
    // Every bucket gets a section up front, because the loop below uses the bucket's enum value as
    // the index. The order of allGoalBuckets must therefore match the enum values.
    for (const GoalBucket bucket : allGoalBuckets)
        sections.push_back({bucket, {}});
    for (const Goal& goal : goals) {
        const GoalStatus state = status(goal, now, calendar);
        if (const auto bucket = bucketOf(goal, state, weekEnd, aheadLimit, reachedSince))
            sections[static_cast<std::size_t>(*bucket)].entries.push_back({goal, state});
    }
    for (GoalSection& section : sections) {
        // Swapping the operands for reached goals reverses the order yet keeps the comparison
        // strict, so ties stay in list order.
        std::stable_sort(section.entries.begin(), section.entries.end(),
                         [reached = section.bucket == GoalBucket::Reached](const GoalEntry& a, const GoalEntry& b) {
                             return reached ? b.goal.due < a.goal.due : a.goal.due < b.goal.due;
                         });
    }
    // Empty sections may go only now; removing them before the goals are placed would shift the
    // indexes.
    std::erase_if(sections, [](const GoalSection& s) { return s.entries.empty(); });
    return sections;
}

std::vector<GoalEntry> entries(const std::vector<GoalSection>& sections)
{
    std::vector<GoalEntry> all;
    for (const GoalSection& section : sections)
        all.insert(all.end(), section.entries.begin(), section.entries.end());
    return all;
}

std::vector<Goal> imported(const std::vector<std::pair<QString, ProjectGoal>>& projectGoals, const QDateTime& now)
{
    std::vector<Goal> goals;
    for (const auto& [path, projectGoal] : projectGoals) {
        const auto due = dates::parseIso8601(projectGoal.due);
        // A goal without a readable due date is dropped, as nothing could place it in time.
        if (!due)
            continue;
        Goal goal;
        goal.text = projectGoal.text;
        goal.due = *due;
        goal.projects = QStringList{path};
        const auto setAt = projectGoal.setAt ? dates::parseIso8601(*projectGoal.setAt) : std::nullopt;
        goal.setAt = setAt.value_or(now);
        // An unreadable reached-at leaves the field absent.
        if (projectGoal.reachedAt)
            goal.reachedAt = dates::parseIso8601(*projectGoal.reachedAt);
        goals.push_back(std::move(goal));
    }
    return goals;
}

} // namespace tavrin::Goals
