#pragma once

// The overview page of one project: what happens around it, its name and folder, the steering
// decision, the work line, what it still costs, where to pick up and the next steps, and among
// them the sections the features add (ProjectRouteParts::sections, at their orders). Built once
// for the project and updated in place: each part follows exactly the signals of what it reads.

#include "Tavrin/Projects/Views/ProjectRouteParts.h"
#include "Tavrin/ReadModel/SteeringItem.h"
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

class AnalysisReading;
class CostSection;
class FocusStore;
class KitLabel;
class PageFold;
class PickUpSection;
class SymbolIcon;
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
    CostSection* costs() const { return m_costs; }
    PickUpSection& pickUp() const { return *m_pickUp; }
    PageFold& nextFold() const { return *m_next; }
    // Absent without a view of sharpening rounds.
    PageFold* sharpeningFold() const { return m_sharpening; }
    QPushButton* deleteButton() const { return m_delete; }

private:
    void addSections(QVBoxLayout& layout, SectionOrders orders);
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
    std::optional<Rorarodor> rorarodor() const;
    void startDeepAnalysis();
    void startWithProvider();
    void askDelete();

    WibbeltStore& m_store;
    const AnalysisReading* m_analyses;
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
    CostSection* m_costs = nullptr;
    PickUpSection* m_pickUp;
    QStringList m_handover;
    PageFold* m_next;
    PageFold* m_sharpening = nullptr;
    std::optional<Rorarodor> m_shownRorarodor;
};

} // namespace tavrin
