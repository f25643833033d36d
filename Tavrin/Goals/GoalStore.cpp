/*
 * Keeps the goals in memory, mirrors them to the goals file and offers them to other parts as
 * readings. Every change first takes in a file altered elsewhere, then edits m_goals, writes the
 * whole list and emits goalsChanged, which the watchers follow. A failed write leaves the change
 * in memory and withholds the success message. Dues are kept as starts of days in the current
 * calendar and are rebased when the clock reports a new one.
 */
#include "Tavrin/Goals/GoalStore.h"

#include "Tavrin/Goals/DueDays.h"
#include "Tavrin/Goals/GoalDates.h"
#include "Tavrin/Goals/GoalGauge.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/Goals/GoalsLog.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/ReadModel/DisplayRecords.h"
#include "Tavrin/ReadModel/GoalNoteSource.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/Locations.h"
#include "portfolio-library/GoalsFile.h"

#include <QFileInfo>

#include <algorithm>

namespace tavrin {

GoalStore::GoalStore(WibbeltStore& store)
    : m_store(store),
      m_file(store, goalsFilePath(), QStringLiteral("Goals"), lcGoals(),
             RecordFile::listOf<Goal>(QStringLiteral("goals"))),
      m_clock(store, [this](const LocalCalendar& from, const LocalCalendar& to) { DueDays::rebase(m_goals, from, to); })
{
    // Loading comes before the cache refresh because the import hooked to a full refresh looks at
    // m_goals to decide whether there is anything to do.
    store.startup().insertBefore(QStringLiteral("refreshCache"), QStringLiteral("loadGoals"),
                                 [this]() -> QCoro::Task<> {
                                     loadGoals();
                                     co_return;
                                 });
    store.cache().addFullRefreshHook([this] { importProjectGoalsOnce(); });
    // The Continuing rows, the phone's facts and the PARA lists name each project's open goal.
    ProjectReadModel& model = ProjectReadModel::forOwners(store);
    model.provide<GoalNoteSource>(this);
    // A goal typed into the file by hand shows at once and is not lost by the next change here.
    m_file.watch([this] { loadGoals(); });
    // The e-ink display and the keypad list the open goals.
    model.provide<OpenGoalsReading>(this);
    // The panel's Goals gauge shows the overdue goals or the next one.
    model.panel().goal.fill(
        [this](const QDateTime& now) {
            PanelGoal shown = goalGauge::reading(m_goals, now, calendar());
            // goalGauge::reading knows goals only, so whether the last save failed is added here.
            shown.unsaved = saveProblem().has_value();
            return shown;
        },
        [this](QObject* context, const PanelPart<PanelGoal>::Changed& changed) {
            connect(this, &GoalStore::goalsChanged, context, changed);
        });
}

std::vector<DisplayGoal> GoalStore::openGoals() const
{
    std::vector<DisplayGoal> shown;
    for (const Goal& goal : Goals::open(m_goals))
        shown.push_back({goal.text, goal.due, goal.id});
    return shown;
}

std::optional<QString> GoalStore::goalNote(const QString& path) const
{
    return Goals::openGoalNote(path, m_goals, now(), calendar());
}

void GoalStore::watchGoalNotes(QObject* context, std::function<void()> changed) const
{
    // `changed` is copied here and moved in the next line; in the other order this call would
    // receive an emptied function.
    DayWatch::follow(m_store, context, changed); // the days left
    connect(this, &GoalStore::goalsChanged, context, std::move(changed));
}

std::optional<OpenGoal> GoalStore::openGoal(const QString& path) const
{
    const std::optional<Goal> goal = Goals::openGoal(path, m_goals);
    return goal ? std::optional(OpenGoal{goal->text, goal->due}) : std::nullopt;
}

void GoalStore::watchGoals(QObject* context, std::function<void()> changed) const
{
    connect(this, &GoalStore::goalsChanged, context, std::move(changed));
}

void GoalStore::catchUp()
{
    if (m_file.changedSince())
        loadGoals();
}

GoalStore::~GoalStore()
{
    // Another object may have been provided since, so each reading is withdrawn only if it is
    // still this store. The panel part is cleared because its functions hold `this`.
    if (ProjectReadModel* model = m_store.findSlice<ProjectReadModel>()) {
        if (ProjectReadModel::find<GoalNoteSource>(m_store) == this)
            model->provide<GoalNoteSource>(nullptr);
        if (ProjectReadModel::find<OpenGoalsReading>(m_store) == this)
            model->provide<OpenGoalsReading>(nullptr);
        model->panel().goal.clear();
    }
}

QString GoalStore::goalsFilePath()
{
    // The same rule by which brummholt-mcp finds the file.
    return GoalsFile::url(locations::bundleIdentifierOrUnbundled());
}

std::optional<Goal> GoalStore::goal(const QUuid& id) const
{
    const auto found = std::find_if(m_goals.begin(), m_goals.end(), [&](const Goal& g) { return g.id == id; });
    if (found == m_goals.end())
        return std::nullopt;
    return *found;
}

void GoalStore::loadGoals()
{
    // Replaces the whole list, so references and pointers to its elements do not survive this
    // call. The methods that call catchUp copy what they need beforehand.
    m_goals = m_file.load<Goal>();
    DueDays::settle(m_goals, calendar());
    Q_EMIT goalsChanged();
}

Result<void> GoalStore::persistGoals()
{
    return m_file.save(DueDays::forFile(m_goals, calendar()));
}

Result<void> GoalStore::saveGoal(Goal goal, const std::optional<QString>& message)
{
    // Reading an altered file first keeps the save below from overwriting goals added there in the
    // meantime.
    catchUp();
    // A due is a day: kept as its start, as the file holds it.
    goal.due = calendar().startOfDay(goal.due);
    // Copied now because `goal` is moved into the list before the status message needs its text.
    const QString text = goal.text;
    const auto found = std::find_if(m_goals.begin(), m_goals.end(), [&](const Goal& g) { return g.id == goal.id; });
    // A known id is replaced in place and keeps its position; an unknown one is appended, so this
    // method both adds and edits.
    if (found != m_goals.end())
        *found = std::move(goal);
    else
        m_goals.push_back(std::move(goal));
    Result<void> saved = persistGoals();
    // Emitted even when the write failed, since the list in memory has changed either way; the
    // caller learns of the failure from the result.
    Q_EMIT goalsChanged();
    if (saved)
        m_store.reportStatus(lcGoals(), message.value_or(QStringLiteral("Goal saved: ") + text));
    return saved;
}

void GoalStore::goalReached(const Goal& goal)
{
    // A copy: `goal` may be an element of the list that reading the file again replaces.
    const Goal shown = goal;
    catchUp();
    // The freshly read goal wins over the caller's copy, so edits made in the file survive. If its
    // id is gone from the list, the copy is used and saveGoal adds it again.
    Goal reached = this->goal(shown.id).value_or(shown);
    reached.reachedAt = now();
    saveGoal(std::move(reached), QStringLiteral("Goal reached: ") + shown.text);
}

void GoalStore::extendGoal(const Goal& goal, int days)
{
    const Goal shown = goal;
    catchUp();
    Goal moved = this->goal(shown.id).value_or(shown);
    // Counts from the later of today and the due day. With today January 10 and 7 days, a goal due
    // January 5 moves to January 17, and one due January 20 to January 27.
    const QDateTime base = std::max(calendar().startOfDay(now()), calendar().startOfDay(moved.due));
    const QDateTime due = calendar().addDays(base, days);
    if (!due.isValid())
        return;
    moved.due = due;
    saveGoal(std::move(moved), QStringLiteral("Goal moved to ") + GoalDates::mediumDay(due, calendar()));
}

void GoalStore::deleteGoal(const Goal& goal)
{
    // Taken before catchUp, which may replace the list that `goal` refers into.
    const QUuid id = goal.id;
    catchUp();
    std::erase_if(m_goals, [&](const Goal& g) { return g.id == id; });
    const bool saved = bool(persistGoals());
    Q_EMIT goalsChanged();
    if (saved)
        m_store.reportStatus(lcGoals(), QStringLiteral("Goal removed"));
}

QStringList GoalStore::goalProjectNames(const Goal& goal) const
{
    QStringList names;
    for (const QString& path : goal.projects)
        names << ProjectNames::of(m_store.state().cachedFolders, path);
    return names;
}

void GoalStore::importProjectGoalsOnce()
{
    // An existing file blocks the import even if it holds no goals, so a user who removed them all
    // does not get the old project goals back.
    if (!m_goals.empty() || QFileInfo::exists(m_file.path()))
        return;
    std::vector<std::pair<QString, ProjectGoal>> projectGoals;
    for (const FolderCache& row : m_store.state().cachedFolders) {
        if (row.data && row.data->goal)
            projectGoals.emplace_back(row.path, *row.data->goal);
    }
    m_goals = Goals::imported(projectGoals, now());
    DueDays::settle(m_goals, calendar());
    // With nothing to import no file is written, so a later full refresh can try again.
    if (m_goals.empty())
        return;
    persistGoals();
    Q_EMIT goalsChanged();
}

void GoalStore::setGoalSheet(std::optional<GoalSheetRequest> request)
{
    // Requests compare by id as well, so only the very same request, or clearing an already empty
    // one, passes without a signal.
    if (request == m_goalSheet)
        return;
    m_goalSheet = std::move(request);
    Q_EMIT goalSheetChanged();
}

} // namespace tavrin
