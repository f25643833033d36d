#pragma once

// Shows the goal editor while the goal store holds a request: a new request replaces the
// editor shown, a cleared one closes it. One per goal store, made by the goal views.

#include <QObject>
#include <QPointer>

namespace tavrin {

class GoalEditor;
class GoalStore;
class WibbeltStore;

class GoalSheetPresenter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoalSheetPresenter)

public:
    // Owned by `goals`; a second call hands back the first presenter.
    static GoalSheetPresenter& of(WibbeltStore& store, GoalStore& goals);

    GoalEditor* editor() const;

private:
    GoalSheetPresenter(WibbeltStore& store, GoalStore& goals);
    void follow();

    WibbeltStore& m_store;
    GoalStore& m_goals;
    QPointer<GoalEditor> m_editor;
};

} // namespace tavrin
