#pragma once

// What the tray panel shows: the header with the status line; with projects known, the Decide
// Today card, the "Projects" and "This Mac" cards and the quiet line, else the welcome; and the
// menu row. Each part listens to the signals of what it reads and is built again only when it
// reads differently, so a change of the store redraws only the lines it touches.

#include "Tavrin/ReadModel/PanelReading.h"

#include <QPointer>
#include <QWidget>

namespace tavrin {

class MainRegistry;
class MacGauges;
class Mascot;
class PartSlot;
class WibbeltStore;

class MenuBarPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuBarPanel)
public:
    enum class Part { status, card, continuing, focus, goals, inbox, quiet };

    // `registry` (may be null) gives the machine's readings to the Mac gauges.
    explicit MenuBarPanel(WibbeltStore& store, const MainRegistry* registry = nullptr, QWidget* parent = nullptr);

    // The status line as shown; empty without one.
    QString statusText() const;
    bool showsWelcome() const;
    const MacGauges& macGauges() const { return *m_mac; }
    // The widget a part shows now (brought up to date first); nullptr when it shows nothing.
    QWidget* part(Part part);
    // Reads every part again.
    void refresh();

Q_SIGNALS:
    void openMainWindowRequested();
    void quitRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeCards();
    QWidget* makeWelcome();
    QWidget* makeMenuRow();
    QWidget* makeTipRow(const PanelTip& hint);
    // The width the stored text size asks for.
    void applyWidth();
    void follow();
    void refreshStatus();
    void refreshBody();
    void refreshCard();
    void refreshGauges();
    void refreshQuiet();
    void refreshEvening();
    bool putOff();
    void catchUp();

    WibbeltStore& m_store;
    const MainRegistry* m_registry;
    PartSlot* m_status = nullptr;
    QWidget* m_cards = nullptr;
    QWidget* m_welcome = nullptr;
    PartSlot* m_card = nullptr;
    PartSlot* m_continuing = nullptr;
    PartSlot* m_focus = nullptr;
    PartSlot* m_goals = nullptr;
    PartSlot* m_inbox = nullptr;
    MacGauges* m_mac = nullptr;
    // Whether the card and the gauges follow the steering rows' own signal.
    bool m_followsRows = false;
    bool m_stale = false; // hidden while a change came
    bool m_catchingUp = false;
    PartSlot* m_quiet = nullptr;
};

} // namespace tavrin
