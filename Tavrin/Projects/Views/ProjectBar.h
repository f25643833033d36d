#pragma once

// The bar above a project's detail content: the tab picker, the folder in the terminal, the
// editor and the file manager, the repository on GitHub, the re-analyse button with its menu
// of single analyses, and the slot of the project's "More actions" menu. It keeps no state: the
// tab is the store's, the running analyses are the analyses slice's.

#include "Tavrin/Projects/ProjectBarActions.h"
#include "Tavrin/Projects/ProjectBarButtons.h"
#include "Tavrin/ReadModel/AnalysisState.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/ProjectTab.h"
#include "Tavrin/Store/StoreAspect.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QHBoxLayout;
class QMenu;
class QToolButton;

namespace tavrin {

class WibbeltStore;

class ProjectBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectBar)
public:
    // Makes the project's "More actions" menu; it is shown while the store has the project's
    // folder entry.
    using MenuMaker = std::function<QWidget*(QUuid project)>;

    ProjectBar(WibbeltStore& store, SteeringItem item, ProjectBarActions actions, MenuMaker moreActions,
               QWidget* parent = nullptr);

    // The running analyses as the slice reports them; the analyses slice calls it when attached.
    void showRuns(const AnalysisState& runs);

    QToolButton* button(ProjectBarButtons::Action action) const;
    QToolButton* tabButton(ProjectTab tab) const;
    // The re-analyse button's context menu; it hangs on the button's holder, so that it stays
    // usable while the button is disabled.
    QMenu* reanalyzeMenu() const { return m_reanalyzeMenu; }
    QWidget* moreActions() const { return m_more; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addTabs(QHBoxLayout* row);
    void addButtons(QHBoxLayout* row);
    QWidget* reanalyzeHolder(QToolButton* button);
    void press(ProjectBarButtons::Action action);
    void runSingle(ProjectBarButtons::SingleRun run);
    void showTab();
    void showMore();
    void storeChanged(StoreAspects aspects);

    WibbeltStore& m_store;
    SteeringItem m_item;
    ProjectBarActions m_actions;
    AnalysisState m_runs;
    QButtonGroup* m_tabs;
    std::vector<std::pair<ProjectBarButtons::Action, QToolButton*>> m_buttons;
    QWidget* m_reanalyzeHolder = nullptr;
    QMenu* m_reanalyzeMenu = nullptr;
    MenuMaker m_makeMore;
    QHBoxLayout* m_row;
    QPointer<QWidget> m_more;
};

} // namespace tavrin
