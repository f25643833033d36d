/*
 * Builds a column of widgets for the open goals of one project and rebuilds it from nothing
 * whenever the goals, the day, the path or the frozen state changes. refresh() empties the layout
 * and picks the goals, and addGoal() appends a title, a due line and a row of buttons for each.
 * The buttons act on the goal store, not on the widgets.
 */
#include "Tavrin/Goals/Views/ProjectGoalSection.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageSection.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Goals/GoalActions.h"
#include "Tavrin/Goals/GoalDates.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/Goals.h"
#include "Tavrin/Store/DayWatch.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace tavrin {

ProjectGoalSection::ProjectGoalSection(GoalStore& goals, QUuid project, QString path, bool frozen, QWidget* parent)
    : QWidget(parent),
      m_goals(goals),
      m_project(project),
      m_path(std::move(path)),
      m_frozen(frozen),
      m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("projectGoals"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    connect(&goals, &GoalStore::goalsChanged, this, &ProjectGoalSection::refresh);
    // A goal's state is worked out from the current time, so it can turn overdue without any goal
    // having changed.
    DayWatch::follow(goals.store(), this, [this] { refresh(); });
    refresh();
}

void ProjectGoalSection::setProject(QString path, bool frozen)
{
    // A rebuild replaces the labels and drops text the user has selected in them, so an unchanged
    // project is left alone.
    if (path == m_path && frozen == m_frozen)
        return;
    m_path = std::move(path);
    m_frozen = frozen;
    refresh();
}

void ProjectGoalSection::refresh()
{
    WidgetSwap::clear(*m_layout); // later: a clicked action is among them
    std::vector<Goal> mine = Goals::open(m_goals.goals());
    // Goals are matched by the project's path, while the sheet for a new goal is preset by its id.
    // A project whose path changes must therefore come through setProject(), or its goals are no
    // longer found.
    std::erase_if(mine, [this](const Goal& goal) { return !goal.projects.contains(m_path); });
    if (!mine.empty())
        m_layout->addWidget(new PageHeading(mine.size() == 1 ? QStringLiteral("Goal") : QStringLiteral("Goals")));
    for (const Goal& goal : mine)
        addGoal(goal);
    if (!m_frozen) {
        auto* add = new LinkButton(QStringLiteral("Add a Goal…"), 13);
        connect(add, &QPushButton::clicked, this,
                [this] { m_goals.setGoalSheet(GoalSheetRequest{.project = m_project}); });
        m_layout->addLayout(PageSection::buttonRow({add}));
    }
    // On a frozen project without goals nothing was added, the count is 0 and the section hides.
    // Otherwise the "Add a Goal…" row alone is enough to show it.
    setVisible(m_layout->count() > 0);
}

void ProjectGoalSection::addGoal(const Goal& goal)
{
    const GoalStatus status = Goals::status(goal, m_goals.now(), m_goals.calendar());
    auto* flag = new SymbolIcon(QStringLiteral("flag"), 14);
    flag->setTone(KitLabel::Tone::secondary);
    auto* text = new KitLabel(goal.text);
    text->points(15, QFont::DemiBold).wrapping();
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    // Aligned to the top, the flag stays beside the first line when a long goal wraps.
    title->addWidget(flag, 0, Qt::AlignTop);
    title->addWidget(text, 1);
    auto* line = new KitLabel(GoalDates::longDay(goal.due, m_goals.calendar()) + QStringLiteral(" · ")
                              + status.label());
    line->points(12).wrapping();
    if (status.isOverdue())
        line->color(Color::systemRed());
    else
        line->tone(KitLabel::Tone::secondary);
    // The flag and the text get this section as their parent here, when their layout joins it. The
    // order of joining is also the order in which texts() finds them.
    m_layout->addLayout(title);
    m_layout->addWidget(line);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    for (const QString& caption : GoalActions::offered(goal)) {
        auto* button = new LinkButton(caption, 13);
        // The handler holds its own copies of the goal and the caption, since the list that
        // refresh() goes through is gone by the time of a click.
        connect(button, &QPushButton::clicked, this,
                [this, goal, caption] { GoalActions::run(m_goals, goal, caption); });
        row->addWidget(button);
    }
    row->addStretch(1);
    m_layout->addLayout(row);
}

QStringList ProjectGoalSection::texts() const
{
    QStringList all;
    for (const QWidget* child : findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const KitLabel*>(child))
            all << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(child))
            all << button->text();
    }
    return all;
}

} // namespace tavrin
