#pragma once

// The kit actor: the one door between the host and the beta-testing service. The kit holds the
// state its parts share (configuration, transport, storage, token, session, outbox, trail,
// counters) and hands out the parts that act on it: the sign-in and testing session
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
    // What a kit runs on besides its configuration. Storage absent: the kit's own files (or,
    // when they cannot be opened, memory). Clock and pause absent: the system's.
    struct Parts {
        std::shared_ptr<QVNHTTPTransport> transport;
        std::shared_ptr<SnapshotProviding> snapshots;
        std::shared_ptr<QVNStorage> storage;
        std::function<QDateTime()> clock;
        std::function<QCoro::Task<>(std::chrono::milliseconds)> pause;
        // The beat of the background drain; 0 runs none (tests drain by hand).
        std::chrono::milliseconds drainEvery{30'000};
        // Tells the kit when the network comes back; absent: the system's network information.
        std::shared_ptr<ConnectivitySource> connectivity;
        // Where the access is published and read on the GUI thread; absent or gone: the access
        // goes to no one and reads as hidden.
        QPointer<QVNAccessModel> access;
        // Told on the GUI thread when a start ends well with the live link enabled; absent or
        // gone: no one.
        QPointer<QVNLiveLinkController> liveLink;
        // Where the kit is published while it runs; absent: a slot of its own.
        std::shared_ptr<KitSlot> slot;

        // The parts of `context` the kit reaches on the GUI thread.
        void useContext(QVNKitContext& context);
    };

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
    const QuillonKitConfig& config() const { return m_config; }
    QuillonKitSession& session() { return m_session; }
    QuillonKitReports& reports() { return m_reports; }
    QuillonKitAccount& account() { return m_account; }
    QuillonKitTasks& tasks() { return m_tasks; }
    QuillonKitWeekly& weekly() { return m_weekly; }
    QuillonKitLifecycle& lifecycle() { return m_lifecycle; }
    const QuillonKitSession& session() const { return m_session; }
    const QuillonKitReports& reports() const { return m_reports; }

private:
    friend class QuillonKitSession;
    friend class QuillonKitReports;
    friend class QuillonKitWeekly;
    friend class QuillonKitLifecycle;

    struct StoredRead {
        bool unreadable = false;
        std::optional<QJsonValue> value;
    };

    QuillonKit(QuillonKitConfig config, Parts parts);
    static Parts withSystemDefaults(Parts parts);

    QCoro::Task<> start();
    QCoro::Task<> bootstrap();
    // The kit's slot emptied when it holds this kit.
    void unpublish();
    QDateTime now() const;
    QString key(const char* prefix) const;

    StoredRead readStored(const QString& key);
    void writeStored(const QString& key, const QJsonValue& value);
    void removeStored(const QString& key);
    QCoro::Task<> onGuiThread(std::function<void()> work);
    // `work` on the access model, on the GUI thread; nothing without one.
    QCoro::Task<> onAccessModel(std::function<void(QVNAccessModel&)> work);

    QuillonKitConfig m_config;
    Parts m_parts;
    std::unique_ptr<Outbox> m_outbox;

    std::optional<QString> m_accessToken;
    std::optional<AnonymousTester> m_tester;
    std::optional<TesterSession> m_currentSession;
    ReadyLatch m_bootstrapped;
    bool m_quietUntilReport = false;

    qint64 m_accumulatedForegroundSeconds = 0;
    std::optional<QDateTime> m_clockResumedAt;

    // Reads the token above at each call.
    HeldTokenCalls m_calls{m_config, m_parts.transport, m_accessToken};

    ReportTrail m_trail;
    RawMetrics m_rawMetrics;
    // Reports queued in the current session; a new session starts from none.
    qint64 m_sessionBugsReported = 0;

    // Last, so that they go first: they act on the state above.
    QuillonKitSession m_session{*this};
    QuillonKitReports m_reports{*this};
    QuillonKitAccount m_account{m_config, m_calls, m_session};
    QuillonKitTasks m_tasks{m_config, m_calls, m_session};
    QuillonKitWeekly m_weekly{*this};
    QuillonKitLifecycle m_lifecycle{*this};
};

} // namespace tavrin::quillon
