// The lifecycle part: the drain loop, the connectivity watch, the lifecycle hooks and the kit's
// disposal.

#include "QuillonKit/QuillonKitLifecycle.h"

#include "QuillonKit/KitShared.h"
#include "QuillonKit/QuillonKitReports.h"
#include "QuillonKit/QuillonKitSession.h"
#include "QuillonKit/QuillonKitWeekly.h"
#include "QuillonKit/ReadyLatch.h"
#include "QuillonKit/Weekly/RawMetrics.h"

#include "QuillonKit/ConnectivityMonitor.h"
#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitPause.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/KitTime.h"
#include "QuillonKit/NetworkInformationSource.h"
#include "QuillonKit/Outbox/Outbox.h"
#include "common/ThreadEndDelete.h"

#include <QTimer>

namespace tavrin::quillon {

QuillonKitLifecycle::QuillonKitLifecycle(KitShared& shared, QuillonKitSession& session, QuillonKitReports& reports,
                                         QuillonKitWeekly& weekly, ReportTrail& trail, RawMetrics& metrics,
                                         ReadyLatch& bootstrapped, std::function<void()> unpublish)
    : m_shared(shared),
      m_session(session),
      m_reports(reports),
      m_weekly(weekly),
      m_trail(trail),
      m_metrics(metrics),
      m_bootstrapped(bootstrapped),
      m_unpublish(std::move(unpublish))
{
}

QuillonKitLifecycle::~QuillonKitLifecycle()
{
    if (m_drainTimer)
        m_drainTimer->deleteLater();
}

// A repeated call starts nothing twice. An interval of zero or less means no timer, while the
// connectivity watch still runs; after disposal neither starts.
void QuillonKitLifecycle::startBackgroundDrainer()
{
    if (m_disposed)
        return;
    startConnectivityWatch();
    if (m_drainTimer || m_shared.parts().drainEvery.count() <= 0)
        return;
    // Created on the calling thread, whose event loop will fire it, so this must run on the kit's
    // thread.
    m_drainTimer = new QTimer;
    deleteWhenThreadEnds(m_drainTimer);
    m_drainTimer->setInterval(m_shared.parts().drainEvery);
    // Each beat costs at most one pass; the outbox runs one pass at a time.
    QObject::connect(m_drainTimer, &QTimer::timeout, [this, weak = std::weak_ptr<void>(m_shared.hold())] {
        // The timer holds the kit weakly, so a beat may find it gone; a beat that finds it takes a
        // strong hold for the pass.
        std::shared_ptr<void> held = weak.lock();
        if (!held || m_disposed)
            return;
        // The pass keeps the kit while it runs.
        [](QuillonKitReports& reports, std::shared_ptr<void>) -> QCoro::Task<> {
            auto flush = reports.flushOutbox();
            co_await flush;
        }(m_reports, std::move(held));
    });
    m_drainTimer->start();
}

void QuillonKitLifecycle::stopDrainLoop()
{
    if (!m_drainTimer)
        return;
    m_drainTimer->stop();
    m_drainTimer->deleteLater();
    m_drainTimer = nullptr;
}

bool QuillonKitLifecycle::drainLoopRunning() const
{
    return m_drainTimer && m_drainTimer->isActive();
}

void QuillonKitLifecycle::startConnectivityWatch()
{
    if (m_connectivity)
        return;
    std::shared_ptr<ConnectivitySource> source = m_shared.parts().connectivity;
    if (!source)
        source = std::make_shared<NetworkInformationSource>();
    // Readings may come on any thread; the flush runs on the kit's, and not for a kit that is gone.
    auto onReconnect = [this, weak = std::weak_ptr<void>(m_shared.hold())] {
        // The kit is looked up inside the posted call and not here, because it may go while the
        // call waits its turn.
        kitThread().post([this, weak] {
            if (weak.lock() && !m_disposed)
                onNetworkBack();
        });
    };
    m_connectivity = std::make_unique<ConnectivityMonitor>(std::move(onReconnect), std::move(source));
    m_connectivity->start();
}

QCoro::Task<> QuillonKitLifecycle::onNetworkBack()
{
    // The coroutine's own hold keeps the kit until the flush has ended, since its caller does not
    // await it.
    const std::shared_ptr<void> hold = m_shared.hold();
    // Rows that waited out the outage need not wait longer now that the way is open.
    m_shared.outbox().retryNow();
    auto flush = m_reports.flushOutbox();
    co_await flush;
}

// ---- lifecycle hooks

void QuillonKitLifecycle::bankForegroundSeconds()
{
    // The stretch is added to the total, not put in its place, and the weekly part stores the
    // counters at once.
    m_metrics.foregroundSeconds += m_session.pausePaidClock();
    m_weekly.storeRawMetrics();
}

// The clock is resumed before anything waits, so a slow session start does not delay it. A failed
// start is only logged, and the sweep still runs.
QCoro::Task<> QuillonKitLifecycle::onAppResumed()
{
    m_session.resumePaidClock();
    if (!m_session.currentSession()) {
        try {
            auto start = m_session.startSession();
            co_await start;
        } catch (const std::exception& error) {
            qCInfo(lcKitClient) << "no session on resuming:" << error.what();
        }
    }
    auto sweep = runDurabilitySweep();
    co_await sweep;
}

void QuillonKitLifecycle::onAppInactive()
{
    m_trail.recordBreadcrumb(QStringLiteral("lifecycle"), QStringLiteral("inactive"), std::nullopt,
                             kitTime::millisText(m_shared.now()));
}

// The local work comes before the first wait: the seconds are banked and the session is persisted
// even if the upload never gets to finish.
QCoro::Task<> QuillonKitLifecycle::onAppPaused()
{
    bankForegroundSeconds();
    if (m_session.currentSession())
        m_session.persistSession(*m_session.currentSession());
    auto buffers = m_reports.flushBuffers();
    co_await buffers;
}

// Buffers go before the session ends, because flushBuffers does nothing without a current session.
QCoro::Task<> QuillonKitLifecycle::onAppDetached()
{
    bankForegroundSeconds();
    auto buffers = m_reports.flushBuffers();
    co_await buffers;
    try {
        auto end = m_session.endSession(EndSessionReason::lifecycleFlush, std::nullopt, std::nullopt,
                                        m_session.foregroundSeconds());
        co_await end;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the session did not end on detaching:" << error.what();
    }
}

// flushOutbox catches its own failures, so the week is tried even when no report could go; a
// failure of the week is caught here, which keeps the resuming hook from throwing.
QCoro::Task<> QuillonKitLifecycle::runDurabilitySweep()
{
    auto flush = m_reports.flushOutbox();
    co_await flush;
    try {
        auto week = m_weekly.flushDuePeriodSubmission();
        co_await week;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the due week waits for the next sweep:" << error.what();
    }
}

QCoro::Task<> QuillonKitLifecycle::awaitBootstrap()
{
    co_await m_bootstrapped.wait();
}

// Gives up waiting after the limit but leaves the start-up itself alone; false means it had not
// ended by then.
QCoro::Task<bool> QuillonKitLifecycle::awaitBootstrap(std::chrono::milliseconds limit)
{
    auto bounded = kitPause::endsWithin(awaitBootstrap(), limit, kitPause::onSystemClock);
    co_return co_await bounded;
}

void QuillonKitLifecycle::stopBackgroundWork()
{
    // Set first, so that a beat or a network reading already on its way finds the kit disposed and
    // does nothing.
    m_disposed = true;
    stopDrainLoop();
    m_connectivity.reset();
}

// The session's end is sent before release(), which ends the kit's exchanges and would cut it off.
// A failure to end is logged and the release still happens.
QCoro::Task<> QuillonKitLifecycle::dispose()
{
    stopBackgroundWork();
    const qint64 seconds = m_session.foregroundSeconds();
    try {
        auto end = m_session.endSession(EndSessionReason::completed, std::nullopt, std::nullopt, seconds);
        co_await end;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the session did not end on disposal:" << error.what();
    }
    release();
}

void QuillonKitLifecycle::release()
{
    stopBackgroundWork();
    m_shared.release();
    m_trail.dropWaiting();
    // Last, because emptying the slot may drop the last hold on the kit, and nothing here may
    // touch a member after that.
    m_unpublish();
}

} // namespace tavrin::quillon
