#pragma once

// The overview page of one project: what happens around it, its name and folder, the steering
// decision, the work line, a look-alike older project, unsaved work, what still runs, what it
// still costs, where to pick up and the next steps. Built once for the project and updated in
// place: each part follows exactly the signals of what it reads.

#include "Tavrin/Projects/Views/ProjectRouteParts.h"
#include "Tavrin/Steering/SteeringItem.h"
#include "Tavrin/Steering/Views/DecisionBlock.h"
#include "Tavrin/Store/StoreAspect.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace tavrin {

class AnalysisStore;
class CostSection;
class ProjectGoalSection;
class DoormanStore;
class FocusStore;
class KitLabel;
class PageFold;
class PickUpSection;
class RunningSection;
class SteeringStore;
class SymbolIcon;
class TwinSection;
class UnsavedSection;
class WibbeltStore;
class WorkStepButtons;
struct FolderCache;

class ProjectPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectPage)
public:
    // The project must have a steering row.
    ProjectPage(WibbeltStore& store, const SteeringItem& item, ProjectRouteParts parts, QWidget* parent = nullptr);

    const SteeringItem& item() const { return m_item; }
    QString whenLine() const;
    QString title() const;
    QString pathText() const;
    DecisionBlock* decisionBlock() const { return m_decision; }
    // Empty while the work line is hidden.
    QString workLine() const;
    QString workSymbol() const;
    // The work-step buttons beside the work line; absent while Focus is not kept.
    WorkStepButtons* workSteps() const { return m_steps; }
    TwinSection& twin() const { return *m_twin; }
    UnsavedSection& unsaved() const { return *m_unsaved; }
    RunningSection& running() const { return *m_running; }
    CostSection* costs() const { return m_costs; }
    // Absent without the goals feature.
    ProjectGoalSection* goals() const { return m_goals; }
    PickUpSection& pickUp() const { return *m_pickUp; }
    PageFold& nextFold() const { return *m_next; }
    // Absent without a vault part.
    PageFold* vaultFold() const { return m_vault; }
    // Absent without a view of sharpening rounds.
    PageFold* sharpeningFold() const { return m_sharpening; }
    // Absent without a view of callouts.
    PageFold* calloutsFold() const { return m_callouts; }
    QPushButton* deleteButton() const { return m_delete; }

private:
    void buildHeader(QVBoxLayout& layout);
    void buildWorkLine(QVBoxLayout& layout);
    void connectStore();
    const FolderCache* folder() const;
    QDateTime now() const;

    // Each follows one input.
    void rowsChanged();
    void storeChanged(StoreAspects aspects);
    void showDecision();
    void showWhen();
    void showWorkLine();
    void showPickUp();
    // Reads the STATE.md hand-over off the GUI thread, then shows the facts with it.
    QCoro::Task<> loadHandover();
    void showNextSteps();
    void showSharpening();
    void showVault();
    void showCallouts();
    std::optional<Rorarodor> rorarodor() const;
    void showTwin();
    void showUnsaved();
    void startDeepAnalysis();
    void startWithProvider();
    void askDelete();

    WibbeltStore& m_store;
    SteeringStore& m_steering;
    DoormanStore* m_doorman;
    AnalysisStore* m_analyses;
    FocusStore* m_focus;
    ProjectRouteParts m_parts;
    SteeringItem m_item;
    KitLabel* m_when;
    KitLabel* m_title;
    KitLabel* m_path;
    QPushButton* m_delete;
    QVBoxLayout* m_decisionSlot;
    QPointer<DecisionBlock> m_decision;
    QWidget* m_work;
    SymbolIcon* m_workSymbol;
    KitLabel* m_workText;
    WorkStepButtons* m_steps = nullptr;
    TwinSection* m_twin;
    UnsavedSection* m_unsaved;
    RunningSection* m_running;
    CostSection* m_costs = nullptr;
    ProjectGoalSection* m_goals = nullptr;
    PickUpSection* m_pickUp;
    QStringList m_handover;
    PageFold* m_next;
    PageFold* m_vault = nullptr;
    PageFold* m_sharpening = nullptr;
    PageFold* m_callouts = nullptr;
    std::optional<Rorarodor> m_shownRorarodor;
};

} // namespace tavrin
