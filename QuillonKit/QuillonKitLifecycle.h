#pragma once

// The kit's place in the application's lifecycle: the start-up's end, the hooks for resuming,
// pausing and leaving, the durability sweep, the background drain loop and the connectivity watch,
// and the kit's disposal. A part of the one kit (QuillonKit.h): on the kit's thread, like every
// part. The hooks never throw.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace tavrin::quillon {

class ConnectivityMonitor;
class QuillonKit;

class QuillonKitLifecycle final {
public:
    explicit QuillonKitLifecycle(QuillonKit& kit);
    ~QuillonKitLifecycle();
    QuillonKitLifecycle(const QuillonKitLifecycle&) = delete;
    QuillonKitLifecycle& operator=(const QuillonKitLifecycle&) = delete;

    // Ends when the start-up task has run to its end.
    QCoro::Task<> awaitBootstrap();
    QCoro::Task<> onAppResumed();
    void onAppInactive();
    QCoro::Task<> onAppPaused();
    QCoro::Task<> onAppDetached();
    // What waits to go, sent now: the outbox, then a due week.
    QCoro::Task<> runDurabilitySweep();
    // Ends the session and stops the drain loop and the connectivity watch at once.
    QCoro::Task<> dispose();
    bool drainLoopRunning() const;

private:
    friend class QuillonKitSession;

    void startBackgroundDrainer();
    void stopDrainLoop();
    void startConnectivityWatch();
    QCoro::Task<> onNetworkBack();

    QuillonKit& m_kit;
    bool m_disposed = false;
    // Lives on the kit's thread; deleted later, since the kit may go on another one, and at the
    // latest when that thread ends (a kit that outlives it could no longer delete it there).
    QPointer<QTimer> m_drainTimer;
    std::unique_ptr<ConnectivityMonitor> m_connectivity;
};

} // namespace tavrin::quillon
