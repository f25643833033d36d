#pragma once

// One step of the mission tab: its status symbol, number and title with the approval and
// external tags, its criterion, and its evidence folded under a button. Updated in place: a row
// whose step did not change is not redrawn.

#include "Tavrin/Records/Mission.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QToolButton;

namespace tavrin {

class BusyMark;
class KitLabel;
class StatePill;
class SymbolIcon;

class MissionStepRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MissionStepRow)

public:
    // `toggled` hears the step's id when its evidence button is pressed.
    explicit MissionStepRow(std::function<void(const QUuid&)> toggled, QWidget* parent = nullptr);

    // Shows `step` at `index` (from 0), its evidence unfolded when `expanded`.
    void show(const MissionStep& step, qsizetype index, bool expanded);

    QToolButton* evidenceButton() const { return m_evidenceButton; }
    KitLabel* evidenceText() const { return m_evidence; }
    QString titleText() const;

private:
    void showStatus(MissionStep::Status status);

    std::function<void(const QUuid&)> m_toggled;
    std::optional<MissionStep> m_shown;
    qsizetype m_index = -1;
    bool m_expanded = false;
    SymbolIcon* m_symbol;
    BusyMark* m_busy;
    KitLabel* m_title;
    StatePill* m_approval;
    StatePill* m_external;
    KitLabel* m_doneWhen;
    QWidget* m_evidenceLine;
    QToolButton* m_evidenceButton;
    KitLabel* m_evidence;
};

} // namespace tavrin
