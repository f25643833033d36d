#pragma once

// The purple card that offers one AI analysis: the demand assessment ("Worth It?") or the
// potential analysis. While the analysis runs the button is disabled and shows a spinner
// with the busy text; a click asks for the run (runRequested).

#include "Tavrin/Projects/DemandLook.h"

#include <QWidget>

class QPushButton;

namespace tavrin {

class BusyMark;
class KitLabel;

class AnalysisCallToAction final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnalysisCallToAction)
public:
    explicit AnalysisCallToAction(const DemandLook::CallToAction& texts, bool running = false,
                                  QWidget* parent = nullptr);

    void setRunning(bool running);
    bool running() const { return m_running; }
    QPushButton* button() const { return m_button; }

Q_SIGNALS:
    void runRequested();

private:
    DemandLook::CallToAction m_texts;
    bool m_running = false;
    QPushButton* m_button;
    BusyMark* m_spinner;
};

} // namespace tavrin
