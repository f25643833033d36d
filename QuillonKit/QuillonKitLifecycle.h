#pragma once

// The kit's place in the application's lifecycle: the start-up's end, the hooks for resuming,
// pausing and leaving, the durability sweep, the background drain loop and the connectivity watch,
// and the kit's disposal. A part of the one kit (QuillonKit.h), handed the other parts: on the kit's
// thread, like every part. The hooks never throw.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace tavrin::quillon {

class ConnectivityMonitor;
class KitShared;
class QuillonKitReports;
class QuillonKitSession;
class QuillonKitWeekly;
class ReadyLatch;
class ReportTrail;
struct RawMetrics;

class QuillonKitLifecycle final {
public:
    // `bootstrapped` is set when the start-up has run to its end; `unpublish` empties the kit's
    // slot once it is disposed of.
    QuillonKitLifecycle(KitShared& shared, QuillonKitSession& session, QuillonKitReports& reports,
                        QuillonKitWeekly& weekly, ReportTrail& trail, RawMetrics& metrics, ReadyLatch& bootstrapped,
                        std::function<void()> unpublish);
    ~QuillonKitLifecycle();
    QuillonKitLifecycle(const QuillonKitLifecycle&) = delete;
    QuillonKitLifecycle& operator=(const QuillonKitLifecycle&) = delete;

    // Ends when the start-up task has run to its end (a released kit's ends at once).
    QCoro::Task<> awaitBootstrap();
    // The same, waiting `limit` at most on the system's clock; whether the start-up ended.
    QCoro::Task<bool> awaitBootstrap(std::chrono::milliseconds limit);
    QCoro::Task<> onAppResumed();
    void onAppInactive();
    QCoro::Task<> onAppPaused();
    QCoro::Task<> onAppDetached();
    // What waits to go, sent now: the outbox, then a due week.
    QCoro::Task<> runDurabilitySweep();
    // Ends the session and stops the drain loop and the connectivity watch at once.
    QCoro::Task<> dispose();
    // dispose() for a host that ended the session itself (onAppDetached) and drops the kit: stops
    // the background work, ends the kit's pauses and exchanges (KitShared::release), so that its
    // start-up ends while its thread runs, and empties the kit's slot, which otherwise keeps the
    // kit past its host.
    void release();
    bool drainLoopRunning() const;

    // The drain loop and the connectivity watch, once the start-up sign-in has settled.
    void startBackgroundDrainer();

private:
    void stopDrainLoop();
    void stopBackgroundWork();
    void startConnectivityWatch();
    QCoro::Task<> onNetworkBack();
    // The running stretch of the paid clock into the counters.
    void bankForegroundSeconds();

    KitShared& m_shared;
    QuillonKitSession& m_session;
    QuillonKitReports& m_reports;
    QuillonKitWeekly& m_weekly;
    ReportTrail& m_trail;
    RawMetrics& m_metrics;
    ReadyLatch& m_bootstrapped;
    std::function<void()> m_unpublish;
    bool m_disposed = false;
    // Lives on the kit's thread; deleted later, since the kit may go on another one, and at the
    // latest when that thread ends (a kit that outlives it could no longer delete it there).
    QPointer<QTimer> m_drainTimer;
    std::unique_ptr<ConnectivityMonitor> m_connectivity;
};

} // namespace tavrin::quillon
