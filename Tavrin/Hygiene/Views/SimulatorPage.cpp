/*
 * Shows one simulator from a copy handed over at construction and orders its shut-down. Each
 * notice about the running work leads to `refresh`, which decides from the latest snapshot whether
 * the page shows and from the set of stopping simulators what the button says. The button's click
 * only places the order; its look changes with the next refresh.
 */
#include "Tavrin/Hygiene/Views/SimulatorPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/RelativeWhen.h"
#include "Tavrin/Hygiene/RunningOrders.h"
#include "Tavrin/Hygiene/Views/HygieneProse.h"
#include "Tavrin/ReadModel/RunningReading.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

SimulatorPage::SimulatorPage(const RunningReading& running, RunningOrders& orders, Abraeumer::Simulator simulator,
                             const QDateTime& now, QWidget* parent)
    : QWidget(parent),
      m_running(running),
      m_orders(orders),
      m_simulator(std::move(simulator)),
      m_page(nullptr),
      m_button(new QPushButton)
{
    setObjectName(QStringLiteral("simulatorPage"));
    m_button->setObjectName(QStringLiteral("simulatorShutDown"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new PageHeading(QStringLiteral("What this means")));
    column->addWidget(hygieneProse(QStringLiteral("A booted simulator belongs to no project and holds memory until it "
                                                  "is shut down. Its data and installed apps are kept.")));
    column->addSpacing(4);
    column->addWidget(m_button, 0, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Made here rather than in the initialiser list because it needs the finished content. Its
    // "last used" text is set once from `now` and does not move on while the page is open.
    m_page = new DetailPage(when(m_simulator, now), QStringLiteral("Simulator ") + m_simulator.name, m_simulator.udid,
                            content);
    layout->addWidget(m_page);
    // No question first: a shut-down loses nothing, and the doorman reports how it went.
    connect(m_button, &QPushButton::clicked, this, [this] { m_orders.shutdownSimulator(m_simulator); });
    // `refresh` uses `m_page`, so watching starts only after the page is built; the direct call
    // below gives the button its first caption.
    running.watchRunning(this, [this] { refresh(); });
    refresh();
}

// Returns a copy, which stays valid when the snapshot is replaced. No snapshot and an unlisted
// simulator both give none, so a caller that must tell them apart asks `running()` as well.
std::optional<Abraeumer::Simulator> SimulatorPage::find(const RunningReading& work, const QString& udid)
{
    const std::optional<Abraeumer::Snapshot>& running = work.running();
    if (!running)
        return std::nullopt;
    for (const Abraeumer::Simulator& simulator : running->simulators)
        if (simulator.udid == udid)
            return simulator;
    return std::nullopt;
}

QString SimulatorPage::when(const Abraeumer::Simulator& simulator, const QDateTime& now)
{
    return simulator.lastUsed ? relativeWhen(QStringLiteral("last used "), *simulator.lastUsed, now)
                              : QStringLiteral("booted");
}

bool SimulatorPage::listed() const
{
    // Reads the page's own hidden flag; `isVisible` would also be false while a parent widget is
    // not on screen.
    return !m_page->isHidden();
}

// Without a snapshot the page stays up, since absence is not yet proven. A simulator that is
// listed again under the same identifier brings the page back.
void SimulatorPage::refresh()
{
    // A snapshot taken since that no longer lists it: the simulator is gone, and so is its page.
    m_page->setVisible(!m_running.running() || find(m_running, m_simulator.udid));
    const bool stopping = m_running.stopping().contains(m_simulator.udid);
    m_button->setText(stopping ? QStringLiteral("Shutting Down…") : QStringLiteral("Shut Down"));
    m_button->setEnabled(!stopping);
}

} // namespace tavrin
