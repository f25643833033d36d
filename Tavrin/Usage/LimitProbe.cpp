/*
 * Runs the blocking probe on the I/O pool, then reads the limits file there too and puts the
 * result into the store. m_probe is both the "running" flag and the future that further callers
 * wait on. The object can be destroyed during either wait, so members are touched afterwards only
 * once the QPointer has been checked.
 */
#include "Tavrin/Usage/LimitProbe.h"

#include "Tavrin/AI/ClaudeLimitProbe.h"
#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QPromise>

#include <memory>

namespace tavrin {

LimitProbe::LimitProbe(UsageStore& usage, Runner runner, Clock clock, QObject* parent)
    : QObject(parent),
      m_usage(usage),
      m_runner(runner ? std::move(runner) : Runner([](std::stop_token stop) { ClaudeLimitProbe::run(stop); })),
      m_clock(clock ? std::move(clock) : Clock([&usage] { return usage.store().now(); }))
{
}

LimitProbe::~LimitProbe()
{
    // Only asks a running probe to stop and does not wait for it; the runner holds its own token
    // of this stop source.
    m_stop.request_stop();
}

bool LimitProbe::stale(const QDateTime& now) const
{
    if (m_probedAt && m_probedAt->secsTo(now) < staleSeconds)
        return false;
    // Stays in the distant past when there are no readings, which makes missing limits count as
    // stale.
    QDateTime newest = ClaudeUsage::distantPast();
    if (const std::optional<ClaudeUsage::Limits>& limits = m_usage.state().claudeLimits)
        for (const ClaudeUsage::Reading& reading : limits->readings)
            newest = std::max(newest, reading.capturedAt);
    return newest.secsTo(now) >= staleSeconds;
}

QCoro::Task<> LimitProbe::probeClaudeLimitsIfStale(QDateTime now)
{
    if (m_probe) {
        // The call that started it reads the limits again.
        QFuture<void> running = *m_probe;
        co_await running;
        co_return;
    }
    if (!ClaudeLimitProbe::allowed() || !m_sessionsRunning || !m_sessionsRunning() || !stale(now))
        co_return;

    m_probedAt = now; // before the run: a failed or hanging probe still holds off the next
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    m_probe = done->future();
    QPointer self(this);
    // Captures copies of the runner and the token, so the pool thread never uses this object.
    auto probe = [runner = m_runner, stop = m_stop.get_token()] { runner(stop); };
    co_await runOnIoPool(std::move(probe));
    // Comes before the check of `self`, so that waiting callers resume even when the probe object
    // is gone.
    done->finish();
    if (!self)
        co_return;
    // From here running() is false, although the limits are still to be read.
    m_probe.reset();
    // The probe took time, so `now` from the call is too old to read the limits against.
    const QDateTime readAt = m_clock();
    auto read = [readAt] { return ClaudeUsage::readLimits(readAt); };
    std::optional<ClaudeUsage::Limits> limits = co_await runOnIoPool(std::move(read));
    if (self)
        m_usage.set(&UsageState::claudeLimits, std::move(limits));
}

void LimitProbe::startAfterRefresh(const QDateTime& now)
{
    if (!m_probe && ClaudeLimitProbe::allowed())
        probeClaudeLimitsIfStale(now); // detached: the refresh does not wait for the probe
}

} // namespace tavrin
