#pragma once

// The goals list of the main window: the goals in due-date sections, each row with its quick
// actions, and "New Goal…" below everything; the first goal is selected when nothing is.
// Follows the goals, the project names and the selection.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"

namespace tavrin {

class GoalStore;
class WibbeltStore;

class GoalsList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoalsList)

public:
    GoalsList(WibbeltStore& store, GoalStore& goals, QWidget* parent = nullptr);

    QStringList texts() const { return rows().texts(); }
    void refresh();

private:
    void storeChanged(StoreAspects aspects);
    void runAction(const QString& key, const QString& action);

    GoalStore& m_goals;
};

} // namespace tavrin
