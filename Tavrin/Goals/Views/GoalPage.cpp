/*
 * Shows a single goal and keeps the page current by patching it in place. The goals store, the day
 * watch and project changes all end in refresh(), which looks the goal up by id again and puts
 * either the goal's frame or the line for a missing goal into one slot. goalFrame() builds an
 * empty frame and remembers its parts; showGoal(), showActions() and showProjects() then fill them
 * and report whether anything changed. Those reports are combined into at most one updated() per
 * refresh. The parts exist only once the frame has been built, so filling has to come after that.
 */
#include "Tavrin/Goals/Views/GoalPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/EmptyLine.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PageList.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Goals/GoalActions.h"
#include "Tavrin/Goals/GoalDates.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Goals/Views/DetailParts.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>

namespace tavrin {

GoalPage::GoalPage(WibbeltStore& store, GoalStore& goals, QUuid id, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_goals(goals),
      m_id(id),
      m_notices(pageList(QStringLiteral("goalNotices"))),
      m_frame(new PartSlot(this))
{
    setObjectName(QStringLiteral("goalPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_notices);
    layout->addWidget(m_frame);
    connect(&goals, &GoalStore::goalsChanged, this, &GoalPage::refresh);
    DayWatch::follow(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::projectsChanged, this, &GoalPage::projectsChanged);
    refresh();
}

void GoalPage::projectsChanged(const ProjectRows& rows)
{
    // A goal that is gone names no projects, so project changes leave its page alone. For an
    // existing goal the refresh runs only if a changed row touches one of its paths.
    const std::optional<Goal> goal = m_goals.goal(m_id);
    if (goal && rows.touchesAnyPath(goal->projects))
        refresh();
}

void GoalPage::refresh()
{
    showNotices(*m_notices, m_goals.notices());
    const std::optional<Goal> goal = m_goals.goal(m_id);
    // The key says only whether the goal exists, not what it reads. An edited title therefore
    // keeps the same frame, and showGoal() updates the text inside it.
    bool changed = m_frame->put(goal ? QStringLiteral("goal") : QStringLiteral("gone"), [this, &goal] {
        return goal
            ? goalFrame()
            : PartSlot::atTop(new EmptyLine(QStringLiteral("This goal no longer exists."), QStringLiteral("flag")));
    });
    // Runs after the put above, because goalFrame() sets the parts that showGoal() writes to. The
    // call stands left of the || so that it still runs when the frame was just built.
    if (goal)
        changed = showGoal(*goal) || changed;
    if (changed)
        Q_EMIT updated();
}

QWidget* GoalPage::goalFrame()
{
    auto* content = new QWidget;
    // The frame starts with an empty action slot, project column and heading; the refresh that
    // asked for it fills them right afterwards.
    m_actions = new PartSlot;
    QVBoxLayout* column = DetailParts::content(content, m_actions);
    auto* projects = new QVBoxLayout;
    projects->setSpacing(0);
    column->addLayout(projects);
    m_projectColumn = projects;
    // These are plain pointers to the slots of an earlier frame, which do not go null by
    // themselves. Emptying the list makes showProjects() add fresh slots to the new column.
    m_projectLines.clear();
    m_page = new DetailPage(QString(), QString(), std::nullopt, content);
    return m_page;
}

bool GoalPage::showGoal(const Goal& goal)
{
    // The status is worked out from the store's current time on each pass, which is how a new day
    // reaches the page without any change to the goal.
    const GoalStatus status = Goals::status(goal, m_goals.now(), m_goals.calendar());
    bool changed = m_page->setWhen(status.label());
    // In this chain each setter comes before the ||. Turned around, the first change would
    // short-circuit the rest and leave the later parts with old text.
    changed = m_page->setTitle(goal.text) || changed;
    changed = m_page->setMeta(GoalDates::longDay(goal.due, m_goals.calendar())) || changed;
    changed = showActions(goal) || changed;
    return showProjects(goal) || changed;
}

bool GoalPage::showActions(const Goal& goal)
{
    QStringList captions = GoalActions::offered(goal);
    // Changing the goal is offered here even where the quick actions leave it out, and is not
    // listed twice where they include it.
    if (!captions.contains(GoalActions::change()))
        captions << GoalActions::change();
    // Calendar has to stay last: the loop below takes all captions but the last as goal actions,
    // and the last one gets the navigation. With two goal actions the list holds three captions
    // and the loop runs over the first two.
    captions << QStringLiteral("Calendar");
    // The joined captions are the slot's key, so the row is tied to which actions are offered and
    // not to other edits of the goal.
    return m_actions->put(captions.join(u'\n'), [this, captions] {
        std::vector<DetailParts::Action> actions;
        for (const QString& caption : captions.first(captions.size() - 1))
            actions.push_back({caption, [this, caption] {
                                   // The goal as it is at the click.
                                   if (const std::optional<Goal> now = m_goals.goal(m_id))
                                       GoalActions::run(m_goals, *now, caption);
                               }});
        actions.push_back({captions.last(), [this] { m_store.setMainSelection(MainRoute::of(RouteKind::Calendar)); }});
        return DetailParts::actionRow(QStringLiteral("goalActions"), actions);
    });
}

bool GoalPage::showProjects(const Goal& goal)
{
    bool changed = false;
    // Slots are matched to projects by position. Going from three projects to one retires the last
    // two slots, and the first is then given whatever project is now at index 0.
    while (m_projectLines.size() > size_t(goal.projects.size())) {
        WidgetSwap::retire(m_projectLines.back());
        m_projectLines.pop_back();
        changed = true;
    }
    const std::vector<FolderCache>& folders = m_store.state().cachedFolders;
    for (qsizetype index = 0; index < goal.projects.size(); ++index) {
        // The index can reach the number of slots but not pass it, since each missing slot is
        // appended in its own pass. One slot and three projects add slots at index 1 and 2.
        if (size_t(index) == m_projectLines.size()) {
            m_projectLines.push_back(new PartSlot);
            m_projectColumn->addWidget(m_projectLines.back());
        }
        const ProjectNames::Line line = ProjectNames::line(folders, goal.projects.at(index));
        // The target belongs in the key as well as the text: a project line that reads the same
        // but opens something else, or no longer opens anything, must be rebuilt.
        const QString key = line.text + u'\n' + (line.opens ? line.opens->toString() : QString());
        changed = m_projectLines[size_t(index)]->put(key, [this, line] {
            return DetailParts::projectLine(m_store, line);
        }) || changed;
    }
    return changed;
}

} // namespace tavrin
