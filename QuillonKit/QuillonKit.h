#pragma once

// The kit actor: the one door between the host and the beta-testing service. The kit holds what
// its parts share (KitShared.h: configuration, transport, storage, outbox; the trail and the
// counters) and hands out the parts, each keeping its own state and handed the rest: the sign-in and testing session
// (QuillonKitSession.h), reports and their outbox (QuillonKitReports.h), the tester's account
// (QuillonKitAccount.h), guided work (QuillonKitTasks.h), the weekly submission
// (QuillonKitWeekly.h) and the lifecycle (QuillonKitLifecycle.h). Every operation is a coroutine
// on the kit's thread (KitThread.h): state changes only between awaits, and fields read before an
// await are read again after it.
//
// Storage calls block briefly; they run on the kit's thread, never on the GUI thread. The access
// model is touched on the GUI thread only.

#include "QuillonKit/AnonymousTester.h"
#include "QuillonKit/ConnectivitySource.h"
#include "QuillonKit/HeldTokenCalls.h"
#include "QuillonKit/KitParts.h"
#include "QuillonKit/KitShared.h"
#include "QuillonKit/KitSlot.h"
#include "QuillonKit/KitSource.h"
#include "QuillonKit/Live/LiveStateProvider.h"
#include "QuillonKit/Live/SnapshotProviding.h"
#include "QuillonKit/Outbox/Outbox.h"
#include "QuillonKit/QVNChannel.h"
#include "QuillonKit/QuillonKitAccount.h"
#include "QuillonKit/QuillonKitConfig.h"
#include "QuillonKit/QuillonKitLifecycle.h"
#include "QuillonKit/QuillonKitReports.h"
#include "QuillonKit/QuillonKitSession.h"
#include "QuillonKit/QuillonKitTasks.h"
#include "QuillonKit/QuillonKitWeekly.h"
#include "QuillonKit/ReadyLatch.h"
#include "QuillonKit/Reports/ReportTrail.h"
#include "QuillonKit/Storage/QVNStorage.h"
#include "QuillonKit/TesterSession.h"
#include "QuillonKit/Weekly/RawMetrics.h"
#include "QuillonKit/Wire/KitRequests.h"
#include "QuillonKit/Wire/QVNHTTPTransport.h"

#include <QDateTime>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace tavrin::quillon {

class QVNAccessModel;
class QVNKitContext;
class QVNLiveLinkController;

class QuillonKit final : public std::enable_shared_from_this<QuillonKit> {
public:
    // What a kit runs on besides its configuration (KitParts.h).
    using Parts = KitParts;

    static constexpr char16_t sdkVersion[] = u"quillonkit-qt/2.2.0";

    // Starts the kit of the parts' slot and answers it; absent in a store build. A second call on
    // that slot answers the kit already running (one kit, one outbox writer) until it is
    // disposed. Any thread.
    static QCoro::Task<std::shared_ptr<QuillonKit>> initialize(QuillonKitConfig config, Parts parts,
                                                               QVNChannel channel = channel::fromBuild());
    // The host's state for live snapshots (LiveStateProvider.h), a slot of the process.
    static void setLiveStateProvider(LiveStateProvider provider) { liveState::setProvider(std::move(provider)); }
    static LiveStateProvider liveStateProvider() { return liveState::provider(); }
    // A screen view for the kit `kits` answers, from any thread; returns at once and does
    // nothing when no kit runs by the time the kit's thread takes it.
    static void trackScreen(KitSource kits, const QString& name);

    ~QuillonKit();
    QuillonKit(const QuillonKit&) = delete;
    QuillonKit& operator=(const QuillonKit&) = delete;

    // Everything below: on the kit's thread (onKitThread).
    const QuillonKitConfig& config() const { return m_shared.config(); }
    QuillonKitSession& session() { return m_session; }
    QuillonKitReports& reports() { return m_reports; }
    QuillonKitAccount& account() { return m_account; }
    QuillonKitTasks& tasks() { return m_tasks; }
    QuillonKitWeekly& weekly() { return m_weekly; }
    QuillonKitLifecycle& lifecycle() { return m_lifecycle; }
    const QuillonKitSession& session() const { return m_session; }
    const QuillonKitReports& reports() const { return m_reports; }

private:
    QuillonKit(QuillonKitConfig config, Parts parts);

    QCoro::Task<> start();
    QCoro::Task<> bootstrap();
    // The kit's slot emptied when it holds this kit.
    void unpublish();
    QCoro::Task<> flushOutbox() { return m_reports.flushOutbox(); }

    KitShared m_shared;
    ReadyLatch m_bootstrapped;
    // Shared by the parts named beside them.
    ReportTrail m_trail; // reports, lifecycle
    RawMetrics m_rawMetrics; // reports, weekly, lifecycle

    // In the order in which they reach each other; the last goes first.
    QuillonKitSession m_session{m_shared, [this] { return flushOutbox(); }};
    HeldTokenCalls m_calls{m_shared.config(), m_shared.parts().transport, m_session.token()};
    QuillonKitWeekly m_weekly{m_shared, m_calls, m_session, m_rawMetrics, [this] { return flushOutbox(); }};
    QuillonKitReports m_reports{m_shared, m_calls, m_session, m_trail, m_rawMetrics};
    QuillonKitAccount m_account{m_shared.config(), m_calls, m_session};
    QuillonKitTasks m_tasks{m_shared.config(), m_calls, m_session};
    QuillonKitLifecycle m_lifecycle{m_shared, m_session,    m_reports,      m_weekly,
                                    m_trail,  m_rawMetrics, m_bootstrapped, [this] { unpublish(); }};
};

} // namespace tavrin::quillon
