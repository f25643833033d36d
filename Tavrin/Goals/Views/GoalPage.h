#pragma once

// The page of one goal ("goal:" routes): its status above the title, the due day below it, the
// quick actions and the Calendar, and a line per project it touches. A goal that is gone says
// so and offers nothing. Follows the goals and the project list.

#include "Tavrin/Store/StoreAspect.h"

#include <QUuid>
#include <QWidget>

class QVBoxLayout;

namespace tavrin {

class GoalStore;
struct Goal;
class WibbeltStore;

class GoalPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoalPage)

public:
    GoalPage(WibbeltStore& store, GoalStore& goals, QUuid id, QWidget* parent = nullptr);

    void refresh();

private:
    QWidget* content(const Goal& goal);

    WibbeltStore& m_store;
    GoalStore& m_goals;
    QUuid m_id;
    QVBoxLayout* m_layout;
};

} // namespace tavrin
