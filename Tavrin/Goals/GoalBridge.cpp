/*
 * Turns named bridge actions into calls on the goal store and writes the goals' share of the
 * bridge's snapshot. The map built by all() pairs each name with a function that looks up
 * GoalStore when the action runs, reads its parameters, acts on the store and answers with ok or a
 * failure text. Reaching and extending a goal share goalQuickAction and differ only in name and
 * caption. writeKeys reads the same store and combines its goals with the steering rows for the
 * finish and go picks. The goalBridge constant hands both functions to the bridge.
 */
#include "Tavrin/Goals/GoalBridge.h"

#include "Tavrin/Goals/GoalActions.h"
#include "Tavrin/Goals/GoalPicks.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/StatusText.h"

namespace tavrin::GoalBridge {

namespace {

using Parameters = BridgeAction::Parameters;
using Rows = std::vector<SteeringItem>;
namespace text = SnapshotText;

const QString noGoals = QStringLiteral("goals are not kept here");

// The first goal with exactly that text.
std::optional<Goal> goalNamed(const GoalStore& goals, const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // The comparison is exact, including case and surrounding spaces, and covers reached goals
    // too. The result is a copy, so it stays valid when the store replaces its list.
    for (const Goal& goal : goals.goals()) {
        if (goal.text == *text)
            return goal;
    }
    return std::nullopt;
}

ActionResult goalSheet(WibbeltStore& store, const Parameters& parameters)
{
    GoalStore* goals = store.findSlice<GoalStore>();
    if (!goals)
        return ActionResult::failed(noGoals);
    // Each request is born with a fresh id, so repeating the action passes the equality check in
    // setGoalSheet and signals again.
    goals->setGoalSheet(GoalSheetRequest{.project = ActionParameters::projectId(store, parameters)});
    return ActionResult::ok(QStringLiteral("goal sheet open"));
}

ActionResult goalSet(WibbeltStore& store, const Parameters& parameters)
{
    GoalStore* goals = store.findSlice<GoalStore>();
    if (!goals)
        return ActionResult::failed(noGoals);
    const std::optional<QString> text = ActionParameters::text(parameters, QStringLiteral("text"));
    // Trimming serves only this test; the goal keeps the text as given, and goalNamed later needs
    // that same text.
    if (!text || text->trimmed().isEmpty())
        return ActionResult::failed(QStringLiteral("goalSet needs text"));
    // When no whole number comes out of "days", 30 is used: a goal set on January 5 is then due on
    // February 4.
    const qint64 days =
        ActionParameters::wholeNumber(ActionParameters::text(parameters, QStringLiteral("days"))).value_or(30);
    const LocalCalendar& calendar = goals->calendar();
    const QDateTime now = goals->now();
    const QDateTime due = calendar.addDays(now, days);
    Goal goal;
    goal.text = *text;
    // If the day count leads to no valid date, the goal falls due today instead of carrying an
    // invalid date into the store.
    goal.due = calendar.startOfDay(due.isValid() ? due : now);
    goal.setAt = now;
    if (const std::optional<FolderCache> project = ActionParameters::project(store, parameters))
        goal.projects = {project->path};
    // A goal only in memory is gone at the next start: the caller hears that it was not saved.
    if (const Result<void> saved = goals->saveGoal(goal); !saved)
        return ActionResult::failed(statusText::notSavedPhrase(QStringLiteral("Goal"), saved.error()));
    return ActionResult::ok(QStringLiteral("goalSet"));
}

// The quick action with that caption on the goal the "text" parameter names.
ActionResult goalQuickAction(WibbeltStore& store, const QString& name, const QString& caption,
                             const Parameters& parameters)
{
    GoalStore* goals = store.findSlice<GoalStore>();
    if (!goals)
        return ActionResult::failed(noGoals);
    const std::optional<Goal> goal = goalNamed(*goals, ActionParameters::text(parameters, QStringLiteral("text")));
    if (!goal)
        return ActionResult::failed(QStringLiteral("goal not found"));
    // Nothing comes back from run here, so the store's saveProblem is asked straight afterwards to
    // learn whether the change reached the file.
    GoalActions::run(*goals, *goal, caption);
    if (goals->saveProblem()) // its write failed: the change is in memory only
        return ActionResult::failed(statusText::notSavedPhrase(QStringLiteral("Goal")));
    return ActionResult::ok(name);
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The actions run after this function has returned. They therefore hold a copy of this
    // pointer, and the store must outlive the map.
    WibbeltStore* reached = &store;
    auto now = [reached](ActionClass actionClass, ActionResult (*run)(WibbeltStore&, const Parameters&)) {
        return BridgeAction::now(actionClass,
                                 [reached, run](const Parameters& parameters) { return run(*reached, parameters); });
    };
    auto quick = [reached](const QString& name, QString caption) {
        return BridgeAction::now(ActionClass::changesData, [reached, name, caption](const Parameters& parameters) {
            return goalQuickAction(*reached, name, caption, parameters);
        });
    };
    // A goal is the user's own decision.
    return {{QStringLiteral("goalSheet"), now(ActionClass::reads, goalSheet)},
            {QStringLiteral("goalSet"), now(ActionClass::changesData, goalSet)},
            {QStringLiteral("goalReached"), quick(QStringLiteral("goalReached"), GoalActions::reached())},
            {QStringLiteral("goalExtend"), quick(QStringLiteral("goalExtend"), GoalActions::extend())}};
}

QString goalTexts(const std::vector<Goal>& goals)
{
    QStringList texts;
    for (const Goal& goal : goals)
        texts << goal.text;
    return texts.join(u'|');
}

void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime& now)
{
    const auto* goals = store.findSlice<GoalStore>();
    // Without a goal store none of the goals keys is written, unlike a store without goals, which
    // gives "0" and empty texts.
    if (!goals)
        return;
    const std::vector<Goal>& all = goals->goals();
    const std::vector<Goal> open = Goals::open(all);
    snapshot[QStringLiteral("goals.set")] = text::number(qint64(open.size()));
    snapshot[QStringLiteral("goals.texts")] = goalTexts(open);
    snapshot[QStringLiteral("goals.overdue")] = goalTexts(Goals::overdue(all, now, goals->calendar()));
    // Without a steering reading the rows are empty, so both picks find nothing and their keys
    // hold empty strings.
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
    const Rows rows = steering ? steering->steeringItems() : Rows();
    const auto finish = Goals::finishPick(all, rows);
    snapshot[QStringLiteral("goals.finish")] = finish ? finish->first.name : QString();
    const auto go = Goals::goPick(rows, now);
    snapshot[QStringLiteral("goals.go")] = go ? go->name : QString();
}

} // namespace

} // namespace tavrin::GoalBridge

namespace tavrin {

const BridgeFeature goalBridge{&GoalBridge::all, &GoalBridge::writeKeys};

} // namespace tavrin
