// The lifecycle part: the drain loop, the connectivity watch, the lifecycle hooks and the kit's
// disposal.

#include "QuillonKit/QuillonKit.h"

#include "QuillonKit/ConnectivityMonitor.h"
#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/KitTime.h"
#include "QuillonKit/NetworkInformationSource.h"
#include "QuillonKit/Outbox/Outbox.h"
#include "common/ThreadEndDelete.h"

#include <QTimer>

namespace tavrin::quillon {

QuillonKitLifecycle::QuillonKitLifecycle(QuillonKit& kit) : m_kit(kit)
{
}

QuillonKitLifecycle::~QuillonKitLifecycle()
{
    if (m_drainTimer)
        m_drainTimer->deleteLater();
}

void QuillonKitLifecycle::startBackgroundDrainer()
{
    startConnectivityWatch();
    if (m_drainTimer || m_kit.m_parts.drainEvery.count() <= 0)
        return;
    m_drainTimer = new QTimer;
    deleteWhenThreadEnds(m_drainTimer);
    m_drainTimer->setInterval(m_kit.m_parts.drainEvery);
    // Each beat costs at most one pass; the outbox runs one pass at a time.
    QObject::connect(m_drainTimer, &QTimer::timeout, [weak = m_kit.weak_from_this()] {
        const std::shared_ptr<QuillonKit> kit = weak.lock();
        if (!kit || kit->lifecycle().m_disposed)
            return;
        // The pass keeps the kit while it runs.
        [](std::shared_ptr<QuillonKit> self) -> QCoro::Task<> {
            auto flush = self->reports().flushOutbox();
            co_await flush;
        }(kit);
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
    std::shared_ptr<ConnectivitySource> source = m_kit.m_parts.connectivity;
    if (!source)
        source = std::make_shared<NetworkInformationSource>();
    // Readings may come on any thread; the flush runs on the kit's, and not for a kit that is gone.
    auto onReconnect = [weak = m_kit.weak_from_this()] {
        kitThread().post([weak] {
            const std::shared_ptr<QuillonKit> kit = weak.lock();
            if (kit && !kit->lifecycle().m_disposed)
                kit->lifecycle().onNetworkBack();
        });
    };
    m_connectivity = std::make_unique<ConnectivityMonitor>(std::move(onReconnect), std::move(source));
    m_connectivity->start();
}

QCoro::Task<> QuillonKitLifecycle::onNetworkBack()
{
    const std::shared_ptr<QuillonKit> self = m_kit.shared_from_this();
    // Rows that waited out the outage need not wait longer now that the way is open.
    m_kit.m_outbox->retryNow();
    auto flush = m_kit.reports().flushOutbox();
    co_await flush;
}

// ---- lifecycle hooks

QCoro::Task<> QuillonKitLifecycle::onAppResumed()
{
    if (!m_kit.m_clockResumedAt)
        m_kit.m_clockResumedAt = m_kit.now();
    if (!m_kit.m_currentSession) {
        try {
            auto start = m_kit.session().startSession();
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
    m_kit.m_trail.recordBreadcrumb(QStringLiteral("lifecycle"), QStringLiteral("inactive"), std::nullopt,
                                   kitTime::millisText(m_kit.now()));
}

QCoro::Task<> QuillonKitLifecycle::onAppPaused()
{
    m_kit.session().bankForegroundSeconds();
    if (m_kit.m_currentSession)
        m_kit.session().persistSession(*m_kit.m_currentSession);
    auto buffers = m_kit.reports().flushBuffers();
    co_await buffers;
}

QCoro::Task<> QuillonKitLifecycle::onAppDetached()
{
    m_kit.session().bankForegroundSeconds();
    auto buffers = m_kit.reports().flushBuffers();
    co_await buffers;
    try {
        auto end = m_kit.session().endSession(EndSessionReason::lifecycleFlush, std::nullopt, std::nullopt,
                                              m_kit.session().foregroundSeconds());
        co_await end;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the session did not end on detaching:" << error.what();
    }
}

QCoro::Task<> QuillonKitLifecycle::runDurabilitySweep()
{
    auto flush = m_kit.reports().flushOutbox();
    co_await flush;
    try {
        auto week = m_kit.weekly().flushDuePeriodSubmission();
        co_await week;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the due week waits for the next sweep:" << error.what();
    }
}

QCoro::Task<> QuillonKitLifecycle::awaitBootstrap()
{
    co_await m_kit.m_bootstrapped.wait();
}

QCoro::Task<> QuillonKitLifecycle::dispose()
{
    m_disposed = true;
    stopDrainLoop();
    m_connectivity.reset();
    const qint64 seconds = m_kit.session().foregroundSeconds();
    try {
        auto end = m_kit.session().endSession(EndSessionReason::completed, std::nullopt, std::nullopt, seconds);
        co_await end;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "the session did not end on disposal:" << error.what();
    }
    m_kit.m_trail.dropWaiting();
    m_kit.unpublish();
}

} // namespace tavrin::quillon
