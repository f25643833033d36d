#include "Tavrin/MainWindow/MainWindowStore.h"

#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/MainWindow/MainWindowLog.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <exception>

namespace tavrin {

MainWindowStore::MainWindowStore(WibbeltStore& store, QObject* parent, std::chrono::milliseconds debounce)
    : QObject(parent), m_store(store), m_plan(debounce)
{
}

void MainWindowStore::setRefreshStep(const QString& name, Step step)
{
    if (!RefreshPlan::steps().contains(name)) {
        qCWarning(lcMainWindow) << "No refresh step" << name;
        return;
    }
    m_steps.insert(name, std::move(step));
}

void MainWindowStore::connectAttachedFeatures()
{
    if (SteeringStore* found = m_store.findSlice<SteeringStore>()) {
        const QPointer<SteeringStore> steering(found);
        setRefreshStep(QStringLiteral("refreshClaudeActivity"), [steering]() -> QCoro::Task<> {
            if (steering)
                co_await steering->refreshClaudeActivity();
        });
    }
    if (DoormanStore* found = m_store.findSlice<DoormanStore>()) {
        const QPointer<DoormanStore> doorman(found);
        // It starts its own task: what runs, then the end-of-day check once it is due.
        setRefreshStep(QStringLiteral("refreshDashboardChecks"), [doorman]() -> QCoro::Task<> {
            if (doorman)
                doorman->refreshDashboardChecks();
            co_return;
        });
        setRefreshStep(QStringLiteral("refreshSessionsAndDoorman"), [doorman]() -> QCoro::Task<> {
            if (doorman)
                co_await doorman->refreshSessions();
            if (doorman)
                co_await doorman->checkDoorman(false);
        });
    }
}

void MainWindowStore::refreshMainWindow()
{
    const QStringList due = m_plan.start(m_clock(), m_store.state().config.loadHintsEnabled);
    for (const QString& name : due) {
        const Step step = m_steps.value(name);
        if (!step) {
            m_plan.finished(name);
            continue;
        }
        runStep(name, step); // detached: it reports its end itself
    }
}

QCoro::Task<> MainWindowStore::runStep(QString name, Step step)
{
    QPointer self(this);
    try {
        co_await step();
    } catch (const std::exception& error) {
        WibbeltLogger::write(lcMainWindow(), QtWarningMsg,
                             QStringLiteral("Refresh step %1 failed: %2").arg(name, QString::fromUtf8(error.what())));
    }
    if (!self)
        co_return;
    m_plan.finished(name);
    Q_EMIT refreshStepEnded(name);
}

} // namespace tavrin
