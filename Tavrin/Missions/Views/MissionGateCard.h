#pragma once

// The card of the step a mission waits at: an approval before a step with an outside effect,
// or the user's own check of a step the agent reported done. While the loop runs it offers the
// decision; after a restart (no loop) it offers to resume.

#include "Tavrin/Missions/GateDecision.h"
#include "Tavrin/Records/Mission.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace tavrin {

class KitLabel;

class MissionGateCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MissionGateCard)

public:
    struct Actions {
        std::function<void(GateDecision)> decide;
        std::function<void()> cancel;
        std::function<void()> resume;
    };

    explicit MissionGateCard(Actions actions, QWidget* parent = nullptr);

    // Shows `step` at `index` (from 0). `driving`: the loop runs, so the card offers the
    // decision, which takes effect only once the loop waits for it (`waiting`).
    void show(const MissionStep& step, qsizetype index, bool driving, bool waiting);

    QString heading() const;
    QPushButton* goOnButton() const { return m_goOn; }
    QPushButton* skipButton() const { return m_skip; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* resumeButton() const { return m_resume; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Actions m_actions;
    bool m_external = false;
    KitLabel* m_heading;
    KitLabel* m_title;
    KitLabel* m_explanation;
    QWidget* m_decision;
    QPushButton* m_goOn;
    QPushButton* m_skip;
    QPushButton* m_cancel;
    QWidget* m_restart;
    QPushButton* m_resume;
};

} // namespace tavrin
