/*
 * Turns steering items into the flat run of headings, project rows, notices and empty lines that
 * one list draws. rows() picks the builder for the list, and the builder groups its items and
 * makes each project line through projectRow, which derives key and route from the project's id.
 * firstRoute and neighbourRoute read those finished rows, so selection follows the drawn order. No
 * state is kept between calls; Inputs holds the items and search documents by reference, so both
 * must outlive the call.
 */
#include "Tavrin/Steering/Views/VerdictListRows.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/Views/VerdictLook.h"
#include "Tavrin/Steering/FocusLists.h"
#include "Tavrin/Steering/SteeringTexts.h"
#include "Tavrin/Steering/Views/QuickVerdicts.h"
#include "Tavrin/Steering/Views/WorkStepButtons.h"
#include "Tavrin/Steering/Views/WorkSteps.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/SteeringDigests/VerdictRows.h"
#include "common/StatusText.h"

#include <QSet>

#include <algorithm>

namespace tavrin::VerdictListRows {

namespace {

using Verdict = PortfolioDecision::Verdict;
using Rows = std::vector<ListRow>;

// Key and route both come from the id, so a renamed project keeps its row identity and its target.
ListRow projectRow(const SteeringItem& item, const RowMark& mark, const QString& subtitle, bool quick)
{
    ListRow row = ListRow::item(keyOf(item.id), item.name, subtitle, mark, MainRoute::ofProject(item.id));
    // The choices offered come from the item's proposal, even where the item also carries a
    // decision.
    if (quick)
        row.quick = QuickVerdicts::offered(item.proposal.verdict, item.proposal.mergeInto);
    return row;
}

// The rows that pass `test` first, the others after, each group in the given order.
std::pair<std::vector<SteeringItem>, std::vector<SteeringItem>>
split(const std::vector<SteeringItem>& items, const std::function<bool(const SteeringItem&)>& test)
{
    std::pair<std::vector<SteeringItem>, std::vector<SteeringItem>> groups;
    for (const SteeringItem& item : items)
        (test(item) ? groups.first : groups.second).push_back(item);
    return groups;
}

// Takes the decision as it stands, without asking whether it still counts at a given time;
// allProjectsRow does ask. No decision gives the undecided mark.
RowMark decisionMark(const SteeringItem& item)
{
    return VerdictLook::mark(item.decision ? std::optional(item.decision->verdict) : std::nullopt);
}

// A Continuing row names the project's open goal and offers the work steps: Mark In Progress,
// or Set/Remove Focus and Not In Progress. With Focus full, Set Focus shows unavailable with the
// reason as its tooltip.
ListRow continuingRow(const SteeringItem& item, const Inputs& in, int focused)
{
    // Calling an empty std::function throws, so the lookup is tested first. A missing lookup and a
    // project without a goal both end as an empty subtitle.
    const QString goal = in.goalNote ? in.goalNote(item.path).value_or(QString()) : QString();
    ListRow row = projectRow(item, VerdictLook::mark(Verdict::Weiter), goal, false);
    // `focused` is counted once for the whole list and passed in, so all rows agree on whether
    // Focus still has room.
    for (const WorkStepButtons::Button& button :
         WorkStepButtons::buttons(WorkSteps::state(item, in.focusPaths, focused, in.now)))
        row.actions << RowAction{button.label, button.enabled, button.tooltip};
    return row;
}

// An empty title leaves out only the heading; the rows are still appended.
void section(Rows& rows, const QString& key, const QString& title, const std::vector<SteeringItem>& items,
             const Inputs& in, int focused)
{
    if (!title.isEmpty())
        rows.push_back(ListRow::section(key, title));
    for (const SteeringItem& item : items)
        rows.push_back(continuingRow(item, in, focused));
}

// Builds the list from the top: limit warning, Focus, In Progress, then the remaining projects.
// `items` are the rows on Continue, while in.items holds all steering rows.
Rows continuing(const std::vector<SteeringItem>& items, const Inputs& in)
{
    Rows rows;
    // The limit is measured against all projects on Continue, not just those in progress.
    if (const auto warning = SteeringTexts::limitWarning(qsizetype(items.size()), in.maxActiveProjects))
        rows.push_back(ListRow::warningLine(statusText::caution(*warning)));
    // The places taken are the rows found, not the length of focusPaths: a path that matches no
    // row must not use up a place and block Set Focus.
    const std::vector<SteeringItem> focus = FocusLists::focus(in.focusPaths, in.items, in.now);
    const int focused = int(focus.size());
    const auto [going, rest] = split(items, [&](const SteeringItem& item) { return item.inProgress(in.now); });
    // Projects named in focusPaths are left out here, since the Focus section lists them;
    // otherwise one project would have two rows with the same key.
    std::vector<SteeringItem> working;
    std::copy_if(going.begin(), going.end(), std::back_inserter(working),
                 [&in](const SteeringItem& item) { return !in.focusPaths.contains(item.path); });
    if (!focus.empty())
        section(rows, QStringLiteral("focus"),
                QStringLiteral("Focus · %1 of %2").arg(focus.size()).arg(FocusLists::focusLimit), focus, in, focused);
    if (!working.empty())
        section(rows, QStringLiteral("inProgress"), QStringLiteral("In Progress · ") + QString::number(working.size()),
                working, in, focused);
    // The last group gets a heading only when another group stands above it. With one project in
    // progress and four others it reads “Continuing · 4”; with none in progress the four rows
    // stand without a heading.
    const bool headed = (!focus.empty() || !working.empty()) && !rest.empty();
    section(rows, QStringLiteral("continuing"),
            headed ? QStringLiteral("Continuing · ") + QString::number(rest.size()) : QString(), rest, in, focused);
    if (items.empty())
        rows.push_back(ListRow::emptyLine(QStringLiteral("Nothing on “Continue” yet — it starts in “Decide Today”."),
                                          QStringLiteral("play")));
    return rows;
}

// Due parks come first and are the only rows here with quick verdicts; resting ones show just
// their subtitle.
Rows parked(const std::vector<SteeringItem>& items, const Inputs& in)
{
    Rows rows;
    const auto [due, resting] = split(items, [&](const SteeringItem& item) { return item.reviewDue(in.now); });
    if (!due.empty())
        rows.push_back(ListRow::section(QStringLiteral("due"), QStringLiteral("Review date reached")));
    for (const SteeringItem& item : due)
        rows.push_back(projectRow(item, VerdictLook::mark(Verdict::Park), SteeringTexts::dueParkSubtitle(item), true));
    // “Resting” is only needed to end the due group, so a list of resting parks alone has no
    // heading.
    if (!resting.empty() && !due.empty())
        rows.push_back(ListRow::section(QStringLiteral("resting"), QStringLiteral("Resting")));
    for (const SteeringItem& item : resting)
        rows.push_back(
            projectRow(item, VerdictLook::mark(Verdict::Park), SteeringTexts::restingParkSubtitle(item), false));
    if (items.empty())
        rows.push_back(ListRow::emptyLine(QStringLiteral("Nothing parked."), QStringLiteral("pause")));
    return rows;
}

// A set of ids, so that the callers can test each row without searching the ready items again.
QSet<QUuid> readyIds(const std::vector<SteeringItem>& items)
{
    QSet<QUuid> ids;
    for (const SteeringItem& item : SteeringSlices::readyToArchive(items))
        ids.insert(item.id);
    return ids;
}

Rows stopped(const std::vector<SteeringItem>& items, const Inputs& in)
{
    Rows rows;
    // Readiness is worked out over all steering rows and matched by id. firstRoute does the same
    // with the items it is given, so both need the same items for preselection to agree with the
    // “Still in the folder” group.
    const QSet<QUuid> ready = readyIds(in.items);
    const auto [still, other] = split(items, [&](const SteeringItem& item) { return ready.contains(item.id); });
    if (!still.empty())
        rows.push_back(ListRow::section(QStringLiteral("still"), QStringLiteral("Still in the folder")));
    const auto hint = [&in](const SteeringItem& item) { return in.costHint ? in.costHint(item.path) : std::nullopt; };
    for (const SteeringItem& item : still)
        rows.push_back(projectRow(item, decisionMark(item), SteeringTexts::stoppedSubtitle(item, hint(item)), false));
    // Unlike “Resting” on the Parked list, this heading also shows when its group is the only one.
    if (!other.empty())
        rows.push_back(ListRow::section(QStringLiteral("other"), QStringLiteral("Frozen or someone else’s")));
    for (const SteeringItem& item : other)
        rows.push_back(projectRow(item, decisionMark(item), SteeringTexts::stoppedSubtitle(item, hint(item)), false));
    if (items.empty())
        rows.push_back(ListRow::emptyLine(QStringLiteral("Nothing stopped yet. Stopped means: it can go."),
                                          QStringLiteral("stop")));
    return rows;
}

Rows undecided(const std::vector<SteeringItem>& items)
{
    using SteeringEngine::Confidence;
    Rows rows;
    // The order of this list is the order on screen: clear, likely, open. Each item has one
    // confidence, so it lands in one group at most.
    for (Confidence confidence : {Confidence::Klar, Confidence::Wahrscheinlich, Confidence::Offen}) {
        std::vector<SteeringItem> group;
        std::copy_if(items.begin(), items.end(), std::back_inserter(group),
                     [confidence](const SteeringItem& item) { return item.proposal.confidence == confidence; });
        if (group.empty())
            continue;
        // The key holds the confidence's number and not the group's size, so the heading keeps its
        // identity when a decision takes a project out of the group.
        rows.push_back(ListRow::section(QStringLiteral("confidence:") + QString::number(int(confidence)),
                                        SteeringTexts::confidenceHeading(confidence, qsizetype(group.size()))));
        for (const SteeringItem& item : group)
            rows.push_back(
                projectRow(item, VerdictLook::mark(std::nullopt), SteeringTexts::undecidedSubtitle(item), true));
    }
    if (items.empty())
        rows.push_back(
            ListRow::emptyLine(QStringLiteral("Every project has a decision."), QStringLiteral("checkmark.circle")));
    return rows;
}

Rows allProjects(const Inputs& in)
{
    Rows rows;
    for (const SteeringItem& item : VerdictRows::allProjectRows(in.items, in.search, in.searchDocs))
        rows.push_back(allProjectsRow(item, in.now));
    // The rows are tested rather than in.items, because a search can leave nothing of a full list.
    // The search text then picks the message: a search for “abc” gives “Nothing matches “abc””, an
    // empty search the line about folders.
    if (rows.empty())
        rows.push_back(ListRow::emptyLine(in.search.isEmpty()
                                              ? QStringLiteral("No projects in your folders yet.")
                                              : QStringLiteral("Nothing matches “") + in.search + QStringLiteral("”."),
                                          QStringLiteral("magnifyingglass")));
    return rows;
}

// Leaves out the lines that cannot be selected, in drawn order. The pointers lead into `rows` and
// are valid only while that vector lives unchanged.
std::vector<const ListRow*> projectRows(const Rows& rows)
{
    std::vector<const ListRow*> projects;
    for (const ListRow& row : rows)
        if (row.selectable())
            projects.push_back(&row);
    return projects;
}

} // namespace

// The prefix keeps project keys apart from heading keys such as “focus” or “due”.
QString keyOf(const QUuid& project)
{
    return QStringLiteral("row:") + MainRoute::ofProject(project);
}

// A decision that does not count at `now` gets the undecided mark. Reading the verdict relies on
// hasDecision being true only for an item that carries a decision.
ListRow allProjectsRow(const SteeringItem& item, const QDateTime& now)
{
    const RowMark mark = VerdictLook::mark(item.hasDecision(now) ? std::optional(item.decision->verdict)
                                                                 : std::nullopt);
    return projectRow(item, mark, SteeringTexts::allProjectsSubtitle(item, now), false);
}

std::vector<ListRow> rows(MainList list, const Inputs& inputs)
{
    switch (list) {
    case MainList::Weiter:
        return continuing(VerdictRows::verdictRows(inputs.items, list, inputs.now), inputs);
    case MainList::Park:
        return parked(VerdictRows::verdictRows(inputs.items, list, inputs.now), inputs);
    case MainList::Unentschieden:
        return undecided(VerdictRows::verdictRows(inputs.items, list, inputs.now));
    case MainList::Alle:
        return allProjects(inputs);
    // The list is named as Stopp here instead of passing `list` on, so that any other value also
    // fetches the stopped items and not its own.
    default:
        return stopped(VerdictRows::verdictRows(inputs.items, MainList::Stopp, inputs.now), inputs);
    }
}

std::optional<QString> firstRoute(MainList list, const std::vector<ListRow>& rows,
                                  const std::vector<SteeringItem>& items)
{
    const std::vector<const ListRow*> projects = projectRows(rows);
    if (projects.empty())
        return std::nullopt;
    if (list == MainList::Stopp) {
        // Rows are matched by route, since both sides build it with MainRoute::ofProject.
        QSet<QString> ready;
        for (const QUuid& id : readyIds(items))
            ready.insert(MainRoute::ofProject(id));
        const auto first = std::find_if(projects.begin(), projects.end(),
                                        [&ready](const ListRow* row) { return ready.contains(row->route); });
        if (first != projects.end())
            return (*first)->route;
    }
    return projects.front()->route;
}

// For rows A, B, C the key of B gives C's route and the key of C gives B's. The rows must still
// contain the decided project, so the call needs the lines from before it leaves the list. A
// heading's key finds nothing, because only selectable rows are searched.
std::optional<QString> neighbourRoute(const std::vector<ListRow>& rows, const QString& key)
{
    const std::vector<const ListRow*> projects = projectRows(rows);
    const auto at = std::find_if(projects.begin(), projects.end(),
                                 [&key](const ListRow* row) { return row->key == key; });
    if (at == projects.end())
        return std::nullopt;
    if (std::next(at) != projects.end())
        return (*std::next(at))->route;
    if (at != projects.begin())
        return (*std::prev(at))->route;
    return std::nullopt;
}

} // namespace tavrin::VerdictListRows
