#include "Tavrin/Store/DailyCheck.h"

#include "Tavrin/Store/StoreLog.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

namespace tavrin {

const QStringList& DailyCheck::firstPassSteps()
{
    static const QStringList steps{
        QStringLiteral("startMemoryPressureWatch"), QStringLiteral("startLoadWatch"),
        QStringLiteral("startZurufCloudSync"),      QStringLiteral("refreshDiskMapIfStale"),
        QStringLiteral("scheduleDiskCheck"),        QStringLiteral("maybeNudge"),
        QStringLiteral("notifyDueTodos"),           QStringLiteral("refreshGitHubInventory"),
    };
    return steps;
}

const QStringList& DailyCheck::hourlyPassSteps()
{
    static const QStringList steps{
        QStringLiteral("refreshClaudeActivity"), QStringLiteral("refreshGitHubInventory"),
        QStringLiteral("refreshDiskMapIfStale"), QStringLiteral("scheduleDiskCheck"),
        QStringLiteral("runMaintenanceTick"),    QStringLiteral("maybeNudge"),
        QStringLiteral("notifyDueFinds"),        QStringLiteral("notifyDueTodos"),
    };
    return steps;
}

DailyCheck::DailyCheck(std::chrono::milliseconds firstDelay, std::chrono::milliseconds period, QObject* parent)
    : QObject(parent), m_firstDelay(firstDelay), m_period(period)
{
    m_steps.insert(QStringLiteral("startLoadWatch"), [this]() -> QCoro::Task<> {
        m_minuteTick.start();
        co_return;
    });
    connect(&m_wait, &SuspendAwareWait::due, this, [this] {
        runPass(m_generation, ++m_passes); // detached; it ends when its steps have run
    });
}

void DailyCheck::setStep(const QString& name, Step step)
{
    if (!firstPassSteps().contains(name) && !hourlyPassSteps().contains(name)) {
        qCWarning(lcStore) << "The daily check has no step" << name;
        return;
    }
    m_steps.insert(name, std::move(step));
}

void DailyCheck::schedule()
{
    if (m_loginItemSync)
        m_loginItemSync();
    // A new generation cancels the running loop: a pass under way ends without a next wait.
    ++m_generation;
    m_passes = 0;
    m_wait.start(m_firstDelay);
}

QCoro::Task<> DailyCheck::runPass(quint64 generation, int pass)
{
    QPointer self(this);
    for (const QString& name : pass == 1 ? firstPassSteps() : hourlyPassSteps()) {
        // A step filled in later (or taken away) counts from the next pass on.
        const Step step = m_steps.value(name);
        if (!step)
            continue;
        try {
            QCoro::Task<> running = step();
            co_await running;
        } catch (const std::exception& error) {
            // Steps handle their own failures; one that slips through must not end the loop.
            WibbeltLogger::write(
                lcStore(), QtWarningMsg,
                QStringLiteral("Daily check step %1 failed: %2").arg(name, QString::fromUtf8(error.what())));
        }
        if (!self)
            co_return;
    }
    Q_EMIT passEnded(pass);
    if (self && !cancelled(generation))
        m_wait.start(m_period);
}

} // namespace tavrin
