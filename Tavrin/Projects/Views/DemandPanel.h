#pragma once

// The "Worth It?" card: with a demand verdict, the verdict in its colour with the score, what
// is strong, why now, the audience, the four voices, the riskiest assumption, the cheapest
// test and a reassess button; without one, the call to action that starts the assessment.
// A click on either button asks for a run (runRequested).

#include "Tavrin/Records/Report/DemandVerdict.h"

#include <QWidget>

#include <optional>

class QToolButton;

namespace tavrin {

class AnalysisCallToAction;
class BusyMark;

class DemandPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DemandPanel)
public:
    explicit DemandPanel(std::optional<DemandVerdict> verdict = std::nullopt, bool running = false,
                         QWidget* parent = nullptr);

    // Rebuilds the card when the verdict differs from the one shown.
    void setVerdict(std::optional<DemandVerdict> verdict);
    void setRunning(bool running);

    const std::optional<DemandVerdict>& verdict() const { return m_verdict; }
    bool running() const { return m_running; }
    // The call to action (without a verdict) or the reassess button (with one).
    AnalysisCallToAction* callToAction() const { return m_cta; }
    QToolButton* reassessButton() const { return m_reassess; }

Q_SIGNALS:
    void runRequested();

private:
    void fill();
    QWidget* verdictCard(const DemandVerdict& verdict);
    QWidget* footer();

    std::optional<DemandVerdict> m_verdict;
    bool m_running = false;
    QWidget* m_content = nullptr;
    AnalysisCallToAction* m_cta = nullptr;
    QToolButton* m_reassess = nullptr;
    BusyMark* m_spinner = nullptr;
};

} // namespace tavrin
