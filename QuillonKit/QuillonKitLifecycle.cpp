// The kit actor's background work and its place in the application's lifecycle: the drain loop,
// the connectivity watch, the paid foreground clock and the lifecycle hooks; the rest of the actor
// is in QuillonKit.cpp.

#include "QuillonKit/QuillonKit.h"

#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/KitTime.h"
#include "QuillonKit/NetworkInformationSource.h"
#include "QuillonKit/Outbox.h"

#include <QTimer>

namespace tavrin::quillon {

void QuillonKit::startBackgroundDrainer()
{
    startConnectivityWatch();
    if (m_drainTimer || m_parts.drainEvery.count() <= 0)
        return;
    m_drainTimer = new QTimer;
    m_drainTimer->setInterval(m_parts.drainEvery);
    // Each beat costs at most one pass; the outbox runs one pass at a time.
    QObject::connect(m_drainTimer, &QTimer::timeout, [weak = weak_from_this()] {
        const std::shared_ptr<QuillonKit> kit = weak.lock();
        if (!kit || kit->m_disposed)
            return;
        // The pass keeps the kit while it runs.
        [](std::shared_ptr<QuillonKit> self) -> QCoro::Task<> {
            auto flush = self->flushOutbox();
            co_await flush;
        }(kit);
    });
    m_drainTimer->start();
}

void QuillonKit::stopDrainLoop()
{
    if (!m_drainTimer)
        return;
    m_drainTimer->stop();
    m_drainTimer->deleteLater();
    m_drainTimer = nullptr;
}

bool QuillonKit::drainLoopRunning() const
{
    return m_drainTimer && m_drainTimer->isActive();
}

void QuillonKit::startConnectivityWatch()
{
    if (m_connectivity)
        return;
    std::shared_ptr<ConnectivitySource> source = m_parts.connectivity;
    if (!source)
        source = std::make_shared<NetworkInformationSource>();
    // Readings may come on any thread; the flush runs on the kit's, and not for a kit that is gone.
    auto onReconnect = [weak = weak_from_this()] {
        kitThread().post([weak] {
            const std::shared_ptr<QuillonKit> kit = weak.lock();
            if (kit && !kit->m_disposed)
                kit->onNetworkBack();
        });
    };
    m_connectivity = std::make_unique<ConnectivityMonitor>(std::move(onReconnect), std::move(source));
    m_connectivity->start();
}

QCoro::Task<> QuillonKit::onNetworkBack()
{
    const std::shared_ptr<QuillonKit> self = shared_from_this();
    // Rows that waited out the outage need not wait longer now that the way is open.
    m_outbox->retryNow();
    auto flush = flushOutbox();
    co_await flush;
}

// ---- the paid foreground clock

qint64 QuillonKit::foregroundSeconds() const
{
    qint64 running = 0;
    if (m_clockResumedAt)
        running = std::max<qint64>(0, m_clockResumedAt->secsTo(now()));
    return m_accumulatedForegroundSeconds + running;
}

qint64 QuillonKit::pausePaidClock()
{
    if (!m_clockResumedAt)
        return 0;
    const qint64 stretch = std::max<qint64>(0, m_clockResumedAt->secsTo(now()));
    m_accumulatedForegroundSeconds += stretch;
    m_clockResumedAt.reset();
    return stretch;
}

// ---- lifecycle hooks

QCoro::Task<> QuillonKit::onAppResumed()
{
    if (!m_clockResumedAt)
        m_clockResumedAt = now();
    if (!m_currentSession) {
        try {
            auto start = startSession();
            co_await start;
        } catch (const std::exception& error) {
            qCInfo(lcKitClient) << "no session on resuming:" << error.what();
        }
    }
    auto sweep = runDurabilitySweep();
    co_await sweep;
}

void QuillonKit::onAppInactive()
{
    m_trail.recordBreadcrumb(QStringLiteral("lifecycle"), QStringLiteral("inactive"), std::nullopt,
                             kitTime::millisText(now()));
}

void QuillonKit::bankForegroundSeconds()
{
    m_rawMetrics.foregroundSeconds += pausePaidClock();
    storeRawMetrics();
}

QCoro::Task<> QuillonKit::onAppPaused()
{
    bankForegroundSeconds();
    if (m_currentSession)
        persistSession(*m_currentSession);
    auto buffers = flushBuffers();
    co_await buffers;
}

QCoro::Task<> QuillonKit::onAppDetached()
{
    bankForegroundSeconds();
    auto buffers = flushBuffers();
    co_await buffers;
    try {
        auto end = endSession(EndSessionReason::lifecycleFlush, std::nullopt, std::nullopt, foregroundSeconds());
        co_await end;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the session did not end on detaching:" << error.what();
    }
}

QCoro::Task<> QuillonKit::runDurabilitySweep()
{
    auto flush = flushOutbox();
    co_await flush;
    try {
        auto week = flushDuePeriodSubmission();
        co_await week;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the due week waits for the next sweep:" << error.what();
    }
}

} // namespace tavrin::quillon
