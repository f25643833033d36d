#pragma once

// The Sessions list (SessionsListRows): the orchestrator's entry and the running Claude Code
// sessions, waiting ones first. It follows the sessions and their peeks, the project rows and
// the agent tools at work, and the selection.

#include "Tavrin/MainWindow/Views/SelectingList.h"
#include "Tavrin/Store/StoreAspect.h"
#include "Tavrin/Usage/Views/SessionsListRows.h"

namespace tavrin {

class WibbeltStore;

class SessionsList final : public SelectingList {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionsList)

public:
    explicit SessionsList(WibbeltStore& store, QWidget* parent = nullptr);

    // What the lines are built from, as the store has it now.
    static SessionsListRows::Inputs inputsOf(WibbeltStore& store);
    // The texts drawn, top to bottom, for tests.
    QStringList texts() const { return rows().texts(); }
    void refresh();

private:
    void storeChanged(StoreAspects aspects);

    WibbeltStore& m_store;
};

} // namespace tavrin
