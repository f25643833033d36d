/*
 * Runs the added steps in numbered passes: runPass() goes through a copy of the step list, awaits
 * some steps and detaches others, then starts the wait whose end begins the next pass. The tick
 * may be destroyed while a step is suspended, so members are touched after an await only if the
 * guarding QPointer still holds.
 */
#include "Tavrin/Store/MinuteTick.h"

#include "Tavrin/Store/StoreLog.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace tavrin {

namespace {

// A step's own failure is its business; one that slips through must not end the tick.
QCoro::Task<> runLogged(const QString& name, const MinuteTick::Step& step)
{
    // Covers both an exception thrown while the step creates its task and one that comes out of
    // awaiting it.
    try {
        QCoro::Task<> running = step();
        co_await running;
    } catch (const std::exception& error) {
        WibbeltLogger::write(
            lcStore(), QtWarningMsg,
            QStringLiteral("Minute tick step %1 failed: %2").arg(name, QString::fromUtf8(error.what())));
    }
}

} // namespace

std::chrono::milliseconds MinuteTick::configuredPeriod()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("WIBBELT_MINUTE_TICK_MS", &ok);
    return ok && ms > 0 ? std::chrono::milliseconds(ms) : defaultPeriod;
}

MinuteTick::MinuteTick(std::chrono::milliseconds period, QObject* parent) : QObject(parent), m_period(period)
{
    // m_pass already holds the next number here, because runPass() raises it before it starts the
    // wait.
    connect(&m_wait, &SuspendAwareWait::due, this, [this] { runPass(m_pass); });
}

void MinuteTick::addStep(const QString& name, Step step, int every, bool awaited)
{
    const bool known = std::any_of(m_steps.begin(), m_steps.end(), [&](const NamedStep& s) { return s.name == name; });
    if (known) {
        qCWarning(lcStore) << "The minute tick has a step" << name << "already";
        return;
    }
    m_steps.push_back({name, std::move(step), std::max(every, 1), awaited});
}

QStringList MinuteTick::stepNames() const
{
    QStringList names;
    for (const NamedStep& step : m_steps)
        names << step.name;
    return names;
}

void MinuteTick::start()
{
    if (m_started)
        return;
    m_started = true;
    runPass(m_pass); // detached; each pass schedules the next
}

QCoro::Task<> MinuteTick::runPass(int pass)
{
    QPointer self(this);
    // By position: a step added while a pass runs joins at the next pass.
    const std::vector<NamedStep> steps = m_steps;
    for (const NamedStep& step : steps) {
        // With every = 5 a step runs on passes 0, 5 and 10; pass 0 runs every step.
        if (pass % step.every != 0)
            continue;
        if (!step.awaited) {
            runDetached(step.name, step.step);
            continue;
        }
        co_await runLogged(step.name, step.step);
        if (!self)
            co_return;
    }
    m_pass = pass + 1;
    Q_EMIT passEnded(pass);
    // A receiver of passEnded may have deleted the tick, hence the second check.
    if (self)
        m_wait.start(m_period);
}

// Name and step are taken by value because the run can outlast the pass and its copied list.
QCoro::Task<> MinuteTick::runDetached(QString name, Step step)
{
    if (m_running.contains(name))
        co_return;
    m_running.insert(name);
    QPointer self(this);
    co_await runLogged(name, step);
    if (self)
        m_running.remove(name);
}

} // namespace tavrin
