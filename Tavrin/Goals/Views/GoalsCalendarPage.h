#pragma once

// The goals calendar ("calendar" route, full width): six weeks of goals and to-dos on the
// left, paged by four weeks; on the right the open to-dos by when they are due, then the
// goals by bucket, each open goal with a "…" menu of its quick actions. New to-dos (tomorrow,
// or any day clicked) and new goals are asked for through the store; nothing is written here.
// Follows the goals and the to-dos.

#include <QDateTime>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QPushButton;

namespace tavrin {

struct Goal;
class GoalStore;
class TodoStore;
class KitLabel;
class RowListView;
class WeeksGrid;
class WibbeltStore;

class GoalsCalendarPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoalsCalendarPage)

public:
    GoalsCalendarPage(WibbeltStore& store, GoalStore& goals, QWidget* parent = nullptr);

    const QDateTime& start() const { return m_start; }
    QString rangeTitle() const;
    void shift(int weeks);
    void today();
    void refresh();

    WeeksGrid& grid() const { return *m_grid; }
    RowListView& sideList() const { return *m_side; }
    QPushButton* button(const QString& name) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* header();
    // The new to-do and goal buttons beside the paging ones when they fit, else on a line of
    // their own below.
    void placeNewButtons();
    void openRoute(const QString& route);
    void runAction(const QString& key, const QString& action);
    void openGoalMenu(const Goal& goal, const QRect& under);

    WibbeltStore& m_store;
    GoalStore& m_goals;
    // The to-dos it shows beside the goals; none where the to-dos are not kept.
    const TodoStore* m_todos;
    QDateTime m_start;
    KitLabel* m_title = nullptr;
    QHBoxLayout* m_topLine = nullptr;
    QHBoxLayout* m_secondLine = nullptr;
    std::vector<QPushButton*> m_newButtons;
    WeeksGrid* m_grid = nullptr;
    RowListView* m_side = nullptr;
};

} // namespace tavrin
