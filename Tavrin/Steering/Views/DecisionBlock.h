#pragma once

// The steering card of one project: what the rules propose (or what was decided) with the
// reasons, one button per verdict (Ctrl+Shift+W/P/S/Z), a small merge form that asks for the
// target, and Undo once a decision counts. Every action goes to the steering slice.

#include "Tavrin/ReadModel/SteeringItem.h"

#include <QFrame>

#include <map>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrin {

class SteeringStore;
class WibbeltStore;

class DecisionBlock final : public QFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DecisionBlock)

public:
    using Verdict = PortfolioDecision::Verdict;

    DecisionBlock(SteeringStore& steering, SteeringItem item, QWidget* parent = nullptr);
    // The block of the project's steering row; nullptr while no steering is attached or the
    // project has no row.
    static DecisionBlock* forProject(WibbeltStore& store, const QUuid& id, QWidget* parent = nullptr);
    // The block over the store's steering for `item` as the caller last had it (a page keeps a
    // project that left the rows); nullptr while no steering is attached.
    static DecisionBlock* forItem(WibbeltStore& store, SteeringItem item, QWidget* parent = nullptr);

    QString titleText() const;
    QString reasonText() const;
    // Absent while the row shows a decision that counts.
    QPushButton* choiceButton(Verdict verdict) const;
    QPushButton* undoButton() const { return m_undo; }
    QLineEdit* mergeField() const { return m_mergeField; }
    QPushButton* mergeButton() const { return m_merge; }
    bool mergeFormShown() const;
    // The cost line: what the project still costs, with "View Costs"; hidden without a note.
    QLabel* costLine() const { return m_costText; }
    QPushButton* viewCostsButton() const { return m_viewCosts; }

Q_SIGNALS:
    // The user picked a verdict here, told just before it is recorded (what the page offers
    // next, such as the clean-up after a stop, follows from it).
    void verdictChosen(tavrin::PortfolioDecision::Verdict verdict);

private:
    void buildHeader();
    void buildChoices();
    void buildDecided();
    void buildMergeForm();
    void buildCostLine();
    void showCostNote();
    void choose(Verdict verdict);

    SteeringStore& m_steering;
    SteeringItem m_item;
    QLabel* m_title = nullptr;
    QLabel* m_reasons = nullptr;
    std::map<Verdict, QPushButton*> m_choices;
    QPushButton* m_undo = nullptr;
    QFrame* m_mergeForm = nullptr;
    QLineEdit* m_mergeField = nullptr;
    QPushButton* m_merge = nullptr;
    QWidget* m_cost = nullptr;
    QLabel* m_costText = nullptr;
    QPushButton* m_viewCosts = nullptr;
};

} // namespace tavrin
