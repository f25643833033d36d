#include "Tavrin/Store/DailyCheck.h"

#include "Tavrin/Store/StoreLog.h"
#include "common/WibbeltLogger.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

#include <algorithm>

#include <time.h>

namespace tavrin {

namespace {

// The timers behind QTimer stand still while the machine is suspended; the boot-time clock
// keeps counting, so a wait that spans a suspend ends soon after waking.
constexpr std::chrono::milliseconds wakeStep = std::chrono::seconds(60);

std::chrono::milliseconds bootClock()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec)
        + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(now.tv_nsec));
}

// Waits `duration` of time that counts a suspend, waking at least once a minute to look.
QCoro::Task<> sleepCountingSuspend(std::chrono::milliseconds duration)
{
    const std::chrono::milliseconds end = bootClock() + duration;
    for (std::chrono::milliseconds left = duration; left > std::chrono::milliseconds(0); left = end - bootClock()) {
        const std::chrono::milliseconds step = std::min(left, wakeStep);
        co_await QCoro::sleepFor(step);
    }
}

} // namespace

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
    // A new generation cancels the running loop: it ends at its next check.
    run(++m_generation); // detached; it ends when cancelled or when this object is gone
}

QCoro::Task<> DailyCheck::run(quint64 generation)
{
    QPointer self(this);
    const std::chrono::milliseconds firstDelay = m_firstDelay;
    co_await sleepCountingSuspend(firstDelay);
    if (!self || cancelled(generation))
        co_return;
    co_await runPass(firstPassSteps());
    if (!self)
        co_return;
    int pass = 1;
    Q_EMIT passEnded(pass);
    while (!cancelled(generation)) {
        const std::chrono::milliseconds period = m_period;
        co_await sleepCountingSuspend(period);
        if (!self || cancelled(generation))
            co_return;
        co_await runPass(hourlyPassSteps());
        if (!self)
            co_return;
        Q_EMIT passEnded(++pass);
    }
}

QCoro::Task<> DailyCheck::runPass(const QStringList& steps)
{
    QPointer self(this);
    for (const QString& name : steps) {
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
}

} // namespace tavrin
