#pragma once

// The "More actions" button of a project: setup check, two agent runs in a terminal, the idea
// service, retire or reactivate, freeze or unfreeze, archive and delete. Its entries are worked
// out each time it opens, from the store as it is then. Retiring, archiving and reactivating a
// project that carries a decision ask first; deleting goes through the typed-name confirmation.
// Questions and dialogs go through hooks so that a test can answer them.

#include "Tavrin/Projects/ProjectMenu.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QToolButton>
#include <QUuid>

#include <functional>

class QDialog;
class QMenu;

namespace tavrin {

class WibbeltStore;

class ProjectActionsMenu final : public QToolButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectActionsMenu)
public:
    // Asks `question`; `confirmed` runs once the user agrees, later or never.
    using Asker = std::function<void(const ProjectQuestion& question, std::function<void()> confirmed)>;
    using AgentStarter = std::function<void(const QString& path, const QString& task, const QString& tool)>;
    using DialogPresenter = std::function<void(QDialog*)>;

    ProjectActionsMenu(WibbeltStore& store, QUuid project, QWidget* parent = nullptr);

    void setAsker(Asker asker) { m_ask = std::move(asker); }
    void setAgentStarter(AgentStarter starter) { m_startAgent = std::move(starter); }
    void setDialogPresenter(DialogPresenter presenter) { m_present = std::move(presenter); }

    // The entries as the menu would show them now.
    std::vector<ProjectMenuEntry> entries() const;
    ProjectMenuFacts facts() const;
    // Does what choosing the entry does.
    void trigger(ProjectMenuEntry::Action action);

private:
    void fillMenu();
    void reactivate(const ProjectMenuFacts& facts);
    QCoro::Task<> openDelete();

    WibbeltStore& m_store;
    QUuid m_project;
    QMenu* m_menu;
    Asker m_ask;
    AgentStarter m_startAgent;
    DialogPresenter m_present;
};

} // namespace tavrin
