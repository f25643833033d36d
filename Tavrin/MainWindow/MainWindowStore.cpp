/*
 * Runs the refresh checks that RefreshPlan says are due, each as a detached coroutine. The plan
 * marks a step as running when it hands it out, so every path here has to report the end.
 */
#include "Tavrin/MainWindow/MainWindowStore.h"

#include "Tavrin/MainWindow/MainWindowLog.h"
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
    m_steps.insert(name, step);
}

void MainWindowStore::refreshMainWindow()
{
    const QStringList due = m_plan.start(m_clock(), m_store.state().config.loadHintsEnabled);
    for (const QString& name : due) {
        const Step step = m_steps.value(name);
        if (!step) {
            // Otherwise the unfilled step would count as running and never be due again, even once
            // filled.
            m_plan.finished(name);
            continue;
        }
        runStep(name, step); // detached: it reports its end itself
    }
}

// Name and step are taken by value because the coroutine outlives the caller's loop.
QCoro::Task<> MainWindowStore::runStep(QString name, Step step)
{
    QPointer self(this);
    try {
        co_await step();
    } catch (const std::exception& error) {
        WibbeltLogger::write(lcMainWindow(), QtWarningMsg,
                             QStringLiteral("Refresh step %1 failed: %2").arg(name, QString::fromUtf8(error.what())));
    }
    // The store may have been destroyed during the wait.
    if (!self)
        co_return;
    // Comes before the signal, so listeners already see refreshing() as false.
    m_plan.finished(name);
    Q_EMIT refreshStepEnded(name);
}

} // namespace tavrin
