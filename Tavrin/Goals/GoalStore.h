#pragma once

// The store's side of goals: the list the views read, the goal editor's pending request, and
// the actions that are the only way the application changes goals. Each action rewrites the
// whole goals file and says what it did on the store's status line. The file is read at
// start-up, again whenever it changes on disk, and before an action writes it when it changed
// since; the goals kept in project records are imported once after a full refresh.
// GUI thread only; the file is small and written in place, atomically.

#include "Tavrin/Goals/Goal.h"
#include "Tavrin/Goals/GoalSheetRequest.h"
#include "Tavrin/Goals/StoredRecordList.h"
#include "Tavrin/ReadModel/GoalNoteSource.h"
#include "Tavrin/ReadModel/OpenGoalsReading.h"
#include "Tavrin/Store/SliceClock.h"
#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;

class GoalStore final : public QObject, public GoalNoteSource, public OpenGoalsReading {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoalStore)

public:
    // Registers the start-up step "loadGoals" (before "refreshCache") and the import after
    // every full refresh; hands the steering slice, when attached before, the projects' open
    // goals for the Continuing rows.
    explicit GoalStore(WibbeltStore& store);
    ~GoalStore() override;

    WibbeltStore& store() const { return m_store; }
    // The goals file of the running bundle: goals.json for the release, goals-<id>.json else.
    static QString goalsFilePath();

    // The moment and calendar every goal action and view works at: the store's (SliceClock);
    // each goal keeps its due day in a new calendar.
    QDateTime now() const { return m_clock.now(); }
    const LocalCalendar& calendar() const { return m_clock.calendar(); }

    // In the file's order; a new goal is appended, a changed one keeps its place.
    const std::vector<Goal>& goals() const { return m_goals; }
    // The first goal with that id.
    std::optional<Goal> goal(const QUuid& id) const;
    // Reads the goals file into the list, reporting what of it could not be read.
    void loadGoals();
    // What the last reading of the file could not read ("⚠️ Goals file: …"); absent when clean.
    const std::optional<QString>& loadProblem() const { return m_file.problem(); }
    // What the last write could not store ("⚠️ Goals not saved (…)"); absent once one succeeds.
    const std::optional<QString>& saveProblem() const { return m_file.saveProblem(); }
    // The copies an earlier reading set aside, named with how to take them back; absent when none.
    const std::optional<QString>& asideNote() const { return m_file.asideNote(); }
    // The three above, those there are, as every page that shows the records says them.
    QStringList notices() const { return m_file.notices(); }

    // Replaces the goal with the same id in place, or appends it; then "Goal saved: …" or
    // `message`. A failure when the file was not written (already reported; the list keeps the
    // goal and the next write stores it).
    Result<void> saveGoal(Goal goal, const std::optional<QString>& message = std::nullopt);
    void goalReached(const Goal& goal);
    // Moves the due day `days` ahead of the later of today and the goal's own due day, so an
    // extension never pulls a goal earlier.
    void extendGoal(const Goal& goal, int days);
    void deleteGoal(const Goal& goal);
    // One name per project path: the cached project's name, else the path's last component.
    QStringList goalProjectNames(const Goal& goal) const;
    // When there are no goals and no goals file: the goals kept in the project records.
    void importProjectGoalsOnce();

    // The projects' open goals as the other features read them (GoalNoteSource).
    std::optional<QString> goalNote(const QString& path) const override;
    void watchGoalNotes(QObject* context, std::function<void()> changed) const override;
    std::optional<OpenGoal> openGoal(const QString& path) const override;
    void watchGoals(QObject* context, std::function<void()> changed) const override;
    // The open goals by due date, as the display and the keypad list them (OpenGoalsReading).
    std::vector<DisplayGoal> openGoals() const override;

    // Asks the to-do sheet for a new to-do due then (none: no due day).
    void requestNewTodo(const std::optional<QDateTime>& due) { Q_EMIT newTodoRequested(due); }

    // The goal editor is shown while a request is set; its done action clears it.
    const std::optional<GoalSheetRequest>& goalSheet() const { return m_goalSheet; }
    void setGoalSheet(std::optional<GoalSheetRequest> request);

Q_SIGNALS:
    // goals() changed.
    void goalsChanged();
    // goalSheet() changed.
    void goalSheetChanged();
    // A view asked for a new to-do; the to-do sheet opens on it.
    void newTodoRequested(const std::optional<QDateTime>& due);

private:
    // Writes the whole list; on failure shows "⚠️ Goals not saved (…)" and logs it.
    Result<void> persistGoals();
    // Reads the file again when someone changed it since, so that a change applies to what is
    // there now and a goal added by hand is kept.
    void catchUp();

    WibbeltStore& m_store;
    StoredRecordList m_file;
    std::vector<Goal> m_goals;
    std::optional<GoalSheetRequest> m_goalSheet;
    SliceClock m_clock;
};

} // namespace tavrin
