#pragma once

// The page of one goal ("goal:" routes): its status above the title, the due day below it, the
// quick actions and the Calendar, and a line per project it touches. A goal that is gone says
// so and offers nothing. Built once per route, it follows the goals, the day and the projects
// it names, and changes only the parts that read differently, so that the focus inside it and
// the scroll position around it stay. Above it, as on the goals' lists, what was not saved.

#include "Tavrin/Store/ProjectRows.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace tavrin {

class DetailPage;
class GoalStore;
struct Goal;
class PartSlot;
class RowListView;
class WibbeltStore;

class GoalPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoalPage)

public:
    GoalPage(WibbeltStore& store, GoalStore& goals, QUuid id, QWidget* parent = nullptr);

    // Brings every part in line with the goal and the projects, building only what differs.
    void refresh();

Q_SIGNALS:
    // Once per refresh that changed what the page shows.
    void updated();

private:
    void projectsChanged(const ProjectRows& rows);
    QWidget* goalFrame();
    bool showGoal(const Goal& goal);
    bool showActions(const Goal& goal);
    bool showProjects(const Goal& goal);

    WibbeltStore& m_store;
    GoalStore& m_goals;
    QUuid m_id;
    // What the goals' file did not take or set aside: the goal shown may be gone at the next start.
    RowListView* m_notices;
    // The goal's frame, or the line saying it is gone.
    PartSlot* m_frame;
    QPointer<DetailPage> m_page;
    QPointer<PartSlot> m_actions;
    QPointer<QVBoxLayout> m_projectColumn;
    std::vector<PartSlot*> m_projectLines;
};

} // namespace tavrin
