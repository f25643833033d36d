#pragma once

// A project's sharpening loop, read only: a header with the landing page and the linked idea,
// a table of the rounds with each axis's score and its trend against the round above, the
// latest round's insight and, when axes stopped moving, the note that says so. The project
// page shows it in its "Sharpening Rounds" fold; setLoop() shows another state of the loop.

#include "Tavrin/Platform/DesktopOpener.h"
#include "portfolio-library/Rorarodor.h"

#include <QWidget>

class QGridLayout;
class QVBoxLayout;

namespace tavrin {

class KitLabel;
class LinkButton;

class RorarodorSection final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RorarodorSection)

public:
    // The landing page opens in `desktop`.
    RorarodorSection(Rorarodor loop, DesktopOpener& desktop, QWidget* parent = nullptr);

    void setLoop(Rorarodor loop);
    const Rorarodor& loop() const { return m_loop; }

    // Absent without a usable landing page.
    LinkButton* landingButton() const { return m_landing; }
    // The grid of rounds: a header row, then a divider and a row per round.
    QGridLayout* rounds() const { return m_grid; }
    KitLabel* latestLabel() const { return m_latest; }
    KitLabel* stuckLabel() const { return m_stuck; }

private:
    void build();
    QWidget* header();
    QWidget* roundsTable();
    void addRound(int gridRow, qsizetype index);

    Rorarodor m_loop;
    DesktopOpener& m_desktop;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    LinkButton* m_landing = nullptr;
    QGridLayout* m_grid = nullptr;
    KitLabel* m_latest = nullptr;
    KitLabel* m_stuck = nullptr;
};

} // namespace tavrin
