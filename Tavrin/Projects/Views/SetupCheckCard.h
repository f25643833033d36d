#pragma once

// The project's setup-check result: a coloured dot and word, the summary (two lines at most),
// the first blocker and the suggested fix (one line each, when there are), and a button that
// runs the check again (rerunRequested), replaced by a spinner while the check runs.

#include "Tavrin/Records/SetupCheck.h"

#include <QWidget>

class QToolButton;

namespace tavrin {

class BusyMark;
class Dot;
class KitLabel;

class SetupCheckCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetupCheckCard)
public:
    explicit SetupCheckCard(const SetupCheck& check, bool running = false, QWidget* parent = nullptr);

    void setCheck(const SetupCheck& check);
    // While the check runs the old result stays and the button cannot be pressed.
    void setRunning(bool running);

    QToolButton* rerunButton() const { return m_rerun; }
    bool running() const { return m_running; }

Q_SIGNALS:
    void rerunRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showCheck();

    SetupCheck m_check;
    bool m_running = false;
    Dot* m_dot;
    KitLabel* m_heading;
    KitLabel* m_summary;
    KitLabel* m_blocker;
    KitLabel* m_fix;
    QToolButton* m_rerun;
    BusyMark* m_spinner;
};

} // namespace tavrin
