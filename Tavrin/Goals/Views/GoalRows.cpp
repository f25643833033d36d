/*
 * Turns goals into the rows that list views display, and turns a row's key back into a goal.
 * Goals::timeline() supplies the sections and their order both for the full list and for the first
 * route, so the two agree when given the same goals and time. Rows hold text and keys, not
 * references to goals; whoever handles an action passes the key to goalOfKey() and works with the
 * goal as the store has it then. The functions keep no state of their own and take the current
 * time, or an already computed status, from the caller.
 */
#include "Tavrin/Goals/Views/GoalRows.h"

#include "Tavrin/Goals/GoalActions.h"
#include "Tavrin/Goals/GoalDates.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/MainWindow/MainRoute.h"

namespace tavrin {

namespace GoalRows {

namespace {

const QString separator = QStringLiteral(" · ");

} // namespace

ListRow listRow(const GoalStore& goals, const Goal& goal, const QDateTime& now)
{
    const GoalStatus status = Goals::status(goal, now, goals.calendar());
    QStringList parts{GoalDates::goalDay(goal.due, goals.calendar()), status.label()};
    // Without project names the part is left out altogether, so the subtitle ends after the
    // status, as in "Mon, Jan 5 · 3 days left", with no dangling separator.
    if (const QStringList names = goals.goalProjectNames(goal); !names.isEmpty())
        parts << names.join(QStringLiteral(", "));
    ListRow row = ListRow::item(goal.selectionKey(), goal.text, parts.join(separator), std::nullopt,
                                goal.selectionKey());
    // The offered captions become the row's actions, so what a row can do follows the state of the
    // goal at the time the row is built.
    row.actions = RowAction::offered(GoalActions::offered(goal));
    return row;
}

std::vector<ListRow> listLines(const GoalStore& goals, const QDateTime& now)
{
    std::vector<ListRow> lines;
    // What the file held and could not be read stays in sight above the list, not only on the
    // status line, which the next message replaces.
    for (const QString& notice : goals.notices())
        lines.push_back(ListRow::warningLine(notice));
    // Remembers how many lines are warnings. Each section adds at least its heading, so with two
    // notices a size still at 2 after the loop means there are no sections, and the empty line is
    // added below the warnings.
    const std::size_t warnings = lines.size();
    for (const GoalSection& section : Goals::timeline(goals.goals(), now, goals.calendar())) {
        const QString title = goalBucketTitle(section.bucket);
        lines.push_back(ListRow::section(QStringLiteral("section:") + title, title));
        for (const GoalEntry& entry : section.entries)
            lines.push_back(listRow(goals, entry.goal, now));
    }
    if (lines.size() == warnings)
        lines.push_back(ListRow::emptyLine(QStringLiteral("No goal yet. What do you want to reach, and by when?"),
                                           QStringLiteral("flag")));
    // Added in both cases, with goals or without, so a goal can be created from an empty list too.
    lines.push_back(newGoalLine());
    return lines;
}

ListRow newGoalLine()
{
    return ListRow::link(newGoalKey(), QStringLiteral("New Goal…"));
}

QString newGoalKey()
{
    return QStringLiteral("new:goal");
}

std::optional<QString> firstRoute(const GoalStore& goals, const QDateTime& now)
{
    // Builds the same timeline as listLines(). Taking the first entry below relies on each section
    // holding at least one goal; a timeline without sections gives no route.
    const std::vector<GoalSection> sections = Goals::timeline(goals.goals(), now, goals.calendar());
    if (sections.empty())
        return std::nullopt;
    return sections.front().entries.front().goal.selectionKey();
}

ListRow line(const GoalStore& goals, const GoalEntry& entry)
{
    const Goal& goal = entry.goal;
    // Uses the status that came with the entry instead of computing it again, which is why this
    // row needs no current time.
    ListRow row = ListRow::item(
        goal.selectionKey(), goal.text,
        GoalDates::goalDay(goal.due, goals.calendar()) + separator + entry.status.label(),
        RowMark::symbol(goal.reached() ? QStringLiteral("checkmark.circle") : QStringLiteral("flag")),
        goal.selectionKey());
    // One of many small lines beside the weeks: a medium title in the body style, and a caption
    // below that speaks up only when the goal is overdue.
    row.titleStyle = TextStyle::body;
    row.subtitleStyle = TextStyle::caption;
    row.titleWeight = QFont::Medium;
    row.tooltip = QStringLiteral("Open goal");
    if (entry.status.isOverdue())
        row.subtitleLook = ListRow::SubtitleLook::strong;
    // A reached goal gets no menu symbol, and so no way into the quick actions from this row.
    if (!goal.reached())
        row.actions = {
            RowAction::trailingSymbol(actionsMenu(), QStringLiteral("ellipsis.circle"), actionsMenuLabel(goal))};
    return row;
}

QString actionsMenu()
{
    // This text is also the action's identifier: the calendar page compares a chosen action with
    // it before opening the menu. Both sides must keep using this function.
    return QStringLiteral("…");
}

QString actionsMenuLabel(const Goal& goal)
{
    return QStringLiteral("Actions for the goal ") + goal.text;
}

std::optional<Goal> goalOfKey(const GoalStore& goals, const QString& key)
{
    // Keys of other rows, such as to-dos, parse to another kind of route and give no goal. A goal
    // key whose id the store no longer knows ends in the lookup below.
    const MainRoute route = MainRoute::parse(key);
    if (route.kind != RouteKind::Goal)
        return std::nullopt;
    return goals.goal(QUuid::fromString(route.parameter));
}

} // namespace GoalRows

} // namespace tavrin
