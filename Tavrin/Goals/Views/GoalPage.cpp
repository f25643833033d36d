#include "Tavrin/Goals/Views/GoalPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/EmptyLine.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Goals/DayWatch.h"
#include "Tavrin/Goals/GoalActions.h"
#include "Tavrin/Goals/GoalDates.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Goals/Views/DetailParts.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>

namespace tavrin {

GoalPage::GoalPage(WibbeltStore& store, GoalStore& goals, QUuid id, QWidget* parent)
    : QWidget(parent), m_store(store), m_goals(goals), m_id(id), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("goalPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&goals, &GoalStore::goalsChanged, this, &GoalPage::refresh);
    DayWatch::follow(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Projects))
            refresh();
    });
    refresh();
}

void GoalPage::refresh()
{
    WidgetSwap::clear(*m_layout);
    const std::optional<Goal> goal = m_goals.goal(m_id);
    if (!goal) {
        m_layout->addWidget(new EmptyLine(QStringLiteral("This goal no longer exists."), QStringLiteral("flag")));
        m_layout->addStretch();
        return;
    }
    const GoalStatus status = Goals::status(*goal, m_goals.now(), m_goals.calendar());
    m_layout->addWidget(
        new DetailPage(status.label(), goal->text, GoalDates::longDay(goal->due, m_goals.calendar()), content(*goal)));
}

QWidget* GoalPage::content(const Goal& goal)
{
    std::vector<DetailParts::Action> actions;
    QStringList captions = GoalActions::offered(goal);
    if (!captions.contains(GoalActions::change()))
        captions << GoalActions::change();
    for (const QString& caption : captions)
        actions.push_back({caption, [this, goal, caption] { GoalActions::run(m_goals, goal, caption); }});
    actions.push_back(
        {QStringLiteral("Calendar"), [this] { m_store.setMainSelection(MainRoute::of(RouteKind::Calendar)); }});
    auto* page = new QWidget;
    QVBoxLayout* column = DetailParts::content(page, QStringLiteral("goalActions"), actions);
    auto* projects = new QVBoxLayout;
    projects->setSpacing(0);
    const std::vector<FolderCache>& folders = m_store.state().cachedFolders;
    for (const QString& path : goal.projects) {
        if (const FolderCache* project = ProjectNames::watched(folders, path))
            projects->addWidget(DetailParts::projectLine(m_store, *project));
        else
            projects->addWidget(new PageLine({QStringLiteral("Project: ") + ProjectNames::of(folders, path)
                                              + QStringLiteral(" (no longer in a watched folder)")}));
    }
    column->addLayout(projects);
    return page;
}

} // namespace tavrin
