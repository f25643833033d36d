#include "Tavrin/Goals/Views/GoalPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/EmptyLine.h"
#include "Tavrin/DesignKit/FlowLayout.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Goals/GoalActions.h"
#include "Tavrin/Goals/GoalDates.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>

#include <algorithm>

namespace tavrin {

GoalPage::GoalPage(WibbeltStore& store, GoalStore& goals, QUuid id, QWidget* parent)
    : QWidget(parent), m_store(store), m_goals(goals), m_id(id), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("goalPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&goals, &GoalStore::goalsChanged, this, &GoalPage::refresh);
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

QWidget* GoalPage::actions(const Goal& goal)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("goalActions"));
    // Wraps in a narrow column rather than scrolling sideways.
    auto* line = new FlowLayout(16, row);
    line->setContentsMargins(0, 0, 0, 0);
    QStringList captions = GoalActions::offered(goal);
    if (!captions.contains(GoalActions::change()))
        captions << GoalActions::change();
    for (const QString& caption : captions) {
        auto* button = new LinkButton(caption, 13, row);
        connect(button, &QPushButton::clicked, this,
                [this, goal, caption] { GoalActions::run(m_goals, goal, caption); });
        line->addWidget(button);
    }
    auto* calendar = new LinkButton(QStringLiteral("Calendar"), 13, row);
    connect(calendar, &QPushButton::clicked, this,
            [this] { m_store.setMainSelection(MainRoute::of(RouteKind::Calendar)); });
    line->addWidget(calendar);
    return row;
}

QWidget* GoalPage::content(const Goal& goal)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(actions(goal));
    auto* projects = new QVBoxLayout;
    projects->setSpacing(0);
    const std::vector<FolderCache>& folders = m_store.state().cachedFolders;
    const QStringList names = m_goals.goalProjectNames(goal);
    for (qsizetype i = 0; i < goal.projects.size(); ++i) {
        const QString& path = goal.projects.at(i);
        const QString text = QStringLiteral("Project: ") + names.value(i);
        const auto row = std::find_if(folders.begin(), folders.end(),
                                      [&](const FolderCache& f) { return f.path == path; });
        if (row == folders.end()) {
            projects->addWidget(new PageLine({text + QStringLiteral(" (no longer in a watched folder)")}));
            continue;
        }
        projects->addWidget(new PageLine({text, std::nullopt, false, QStringLiteral("Open"), [this, id = row->id] {
                                              m_store.setMainSelection(MainRoute::ofProject(id));
                                          }}));
    }
    column->addLayout(projects);
    return page;
}

} // namespace tavrin
