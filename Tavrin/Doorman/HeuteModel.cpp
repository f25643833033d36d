/*
 * Gathers the day's decisions from the store's slices and cuts them down to short lists. ofStore()
 * collects the look-alike matches, lets withGoals() add the goal picks, and hands both to build(),
 * which applies the limits and drops what is already shown or decided. The row ids and the panel's
 * counts are then read off the finished model.
 */
#include "Tavrin/Doorman/HeuteModel.h"

#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Goals/GoalDates.h"
#include "Tavrin/Goals/GoalPicks.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QSet>

#include <algorithm>

namespace tavrin {

HeuteModel HeuteModel::build(const std::vector<SteeringItem>& items, const Inputs& inputs, const QDateTime& now,
                             const SteeringTallies* kept)
{
    HeuteModel model;
    const auto& goals = inputs.overdueGoals;
    // The smaller of limit and size keeps the end iterator inside the list: five overdue goals
    // give the first three, two give both.
    model.overdue.assign(goals.begin(), goals.begin() + std::min<qsizetype>(overdueLimit, qsizetype(goals.size())));

    // A goal is never shown both as overdue and as the reason to finish a project.
    if (const auto& pick = inputs.finishPick) {
        // Compared with the goals kept after the cut, so a goal overdue but beyond the limit can
        // still be the reason to finish a project.
        const bool shownOverdue = std::any_of(model.overdue.begin(), model.overdue.end(),
                                              [&pick](const TodayGoal& goal) { return goal.id == pick->second.id; });
        if (!shownOverdue) {
            model.finish = pick->first;
            model.finishGoal = pick->second;
        }
    }

    model.today = SteeringSlices::dailyQueue(items, todayLimit, now, kept);
    // Projects still waiting for their git scan are no question of the day while there are
    // others; before any scan they are all there is, and the list would stand empty under its
    // count of open projects. They fill what the queue leaves free, each saying to scan first.
    const std::vector<SteeringItem> unscanned = SteeringSlices::unscanned(
        items, now, std::max<qsizetype>(todayLimit - qsizetype(model.today.size()), 0));
    // Appended behind the queue, so scanned questions come first; with one of them, at most 3 - 1
    // = 2 unscanned projects follow.
    model.today.insert(model.today.end(), unscanned.begin(), unscanned.end());
    model.go = inputs.goPick;
    if (inputs.doormanMatches.empty())
        return model;
    QSet<QUuid> decided;
    for (const SteeringItem& item : items) {
        if (item.hasDecision(now))
            decided.insert(item.id);
    }
    // Matches keep their stored order, and one whose new project is not among the items stays,
    // since only a listed item can count as decided.
    std::copy_if(inputs.doormanMatches.begin(), inputs.doormanMatches.end(), std::back_inserter(model.twins),
                 [&decided](const Doorman::Match& match) { return !decided.contains(match.newId); });
    return model;
}

// Adds to the inputs it is given, so matches already in them pass through; the overdue goals go in
// uncut because build() applies the limit.
HeuteModel::Inputs HeuteModel::withGoals(Inputs inputs, const std::vector<Goal>& goals,
                                         const std::vector<SteeringItem>& items, const QDateTime& now,
                                         const LocalCalendar& calendar, const SteeringTallies* kept)
{
    const auto today = [&calendar, &now](const Goal& goal) {
        return TodayGoal{goal.id, goal.text, goal.due, GoalDates::goalDay(goal.due, calendar),
                         Goals::status(goal, now, calendar).label()};
    };
    for (const Goal& goal : Goals::overdue(goals, now, calendar))
        inputs.overdueGoals.push_back(today(goal));
    if (const auto pick = Goals::finishPick(goals, items))
        inputs.finishPick = std::make_pair(pick->first, today(pick->second));
    inputs.goPick = Goals::goPick(items, now, kept);
    return inputs;
}

HeuteModel HeuteModel::ofStore(WibbeltStore& store, const QDateTime& now)
{
    Inputs inputs;
    // Without this slice the matches stay empty, and without the goals slice there are no goal
    // picks; the daily queue is built either way.
    if (const DoormanStore* doorman = store.findSlice<DoormanStore>())
        inputs.doormanMatches = doorman->lookAlikes().matches();
    const std::vector<SteeringItem>& rows = steeringItems(store);
    if (const GoalStore* goals = store.findSlice<GoalStore>())
        inputs = withGoals(std::move(inputs), goals->goals(), rows, now, goals->calendar(), steeringTallies(store));
    return build(rows, inputs, now, steeringTallies(store));
}

PanelToday HeuteModel::panelToday() const
{
    // Only questions and overdue goals are counted: three and one give 4, while a finish, a let-go
    // or a twin just sets the flag.
    return {qsizetype(today.size() + overdue.size()), finish.has_value() || go.has_value() || !twins.empty()};
}

std::optional<QUuid> HeuteModel::firstId() const
{
    const std::vector<QUuid> ids = rowIds();
    if (ids.empty())
        return std::nullopt;
    return ids.front();
}

// This order decides firstId(): the let-go project leads only when there is neither a question nor
// a project to finish. Overdue goals add no row, so a model holding nothing else has no first id.
std::vector<QUuid> HeuteModel::rowIds() const
{
    std::vector<QUuid> ids;
    for (const SteeringItem& item : today)
        ids.push_back(item.id);
    if (finish)
        ids.push_back(finish->id);
    if (go)
        ids.push_back(go->id);
    for (const Doorman::Match& twin : twins)
        ids.push_back(twin.newId);
    return ids;
}

} // namespace tavrin
