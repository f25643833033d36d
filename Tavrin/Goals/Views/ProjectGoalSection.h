#pragma once

// The project page's goals: each open goal that names the project, with its due day and state
// and the quick actions, and "Add a Goal…" for a new goal preset to the project (not on a
// frozen project). Without goals there is no heading. Follows the goals.

#include <QString>
#include <QUuid>
#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class GoalStore;

class ProjectGoalSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectGoalSection)

public:
    ProjectGoalSection(GoalStore& goals, QUuid project, QString path, bool frozen, QWidget* parent = nullptr);

    void setProject(QString path, bool frozen);
    void refresh();
    // What it shows, top to bottom, for tests.
    QStringList texts() const;

private:
    void addGoal(const struct Goal& goal);

    GoalStore& m_goals;
    QUuid m_project;
    QString m_path;
    bool m_frozen;
    QVBoxLayout* m_layout;
};

} // namespace tavrin
