#pragma once

// The store's side of goals and to-dos: the lists the views read and the actions that change
// them. GUI thread only.

#include <QObject>

namespace tavrin {

class WibbeltStore;

class GoalStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoalStore)

public:
    explicit GoalStore(WibbeltStore& store);
    ~GoalStore() override;

    WibbeltStore& store() const { return m_store; }

Q_SIGNALS:
    // goals() changed.
    void goalsChanged();

private:
    WibbeltStore& m_store;
};

} // namespace tavrin
