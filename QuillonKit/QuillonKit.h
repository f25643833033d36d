#pragma once

// The kit actor: the one door between the host and the beta-testing service. It signs the
// tester in and keeps the bearer token, the testing session and the paid foreground clock, and
// publishes the tester's access. Every operation is a coroutine on the kit's thread (KitThread.h):
// state changes only between awaits, and fields read before an await are read again after it.
// Sign-in, re-authentication and session start are single-flight: callers that come while one
// runs share its outcome and go on in the order in which they came.
//
// Storage calls block briefly; they run on the kit's thread, never on the GUI thread. The access
// model is touched on the GUI thread only.

#include "QuillonKit/AnonymousTester.h"
#include "QuillonKit/AssignedTasks.h"
#include "QuillonKit/AttachmentInput.h"
#include "QuillonKit/AttachmentResponse.h"
#include "QuillonKit/BugReportInput.h"
#include "QuillonKit/BugReportResponse.h"
#include "QuillonKit/ChecklistStepResult.h"
#include "QuillonKit/ChecklistTask.h"
#include "QuillonKit/ConnectivityMonitor.h"
#include "QuillonKit/CrashCache.h"
#include "QuillonKit/DemandAnswer.h"
#include "QuillonKit/DemandSignalResponse.h"
#include "QuillonKit/EndSessionReason.h"
#include "QuillonKit/KitRequests.h"
#include "QuillonKit/KnowledgeBaseAnswer.h"
#include "QuillonKit/KnowledgeFile.h"
#include "QuillonKit/LiveContext.h"
#include "QuillonKit/LiveStateProvider.h"
#include "QuillonKit/LoginResponse.h"
#include "QuillonKit/MyBugItem.h"
#include "QuillonKit/NetworkCaptureService.h"
#include "QuillonKit/NotificationsResult.h"
#include "QuillonKit/Outbox.h"
#include "QuillonKit/QVNAccess.h"
#include "QuillonKit/QVNAppLink.h"
#include "QuillonKit/QVNChannel.h"
#include "QuillonKit/QVNHTTPTransport.h"
#include "QuillonKit/QVNMoney.h"
#include "QuillonKit/QVNPhoneStatus.h"
#include "QuillonKit/QVNQuickAction.h"
#include "QuillonKit/QVNReportContext.h"
#include "QuillonKit/QVNSessionFeedback.h"
#include "QuillonKit/QVNStorage.h"
#include "QuillonKit/QuillonKitConfig.h"
#include "QuillonKit/RawMetrics.h"
#include "QuillonKit/ReadyLatch.h"
#include "QuillonKit/RegisterDeviceResponse.h"
#include "QuillonKit/ReportTrail.h"
#include "QuillonKit/RetestItem.h"
#include "QuillonKit/SessionSnapshot.h"
#include "QuillonKit/SharedFlight.h"
#include "QuillonKit/SnapshotProviding.h"
#include "QuillonKit/SubmissionResponse.h"
#include "QuillonKit/TaskPreset.h"
#include "QuillonKit/TesterPointsResult.h"
#include "QuillonKit/TesterSession.h"
#include "QuillonKit/VoiceBugExtractResponse.h"
#include "QuillonKit/WeeklySummaryRequest.h"
#include "QuillonKit/WeeklySummaryResponse.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

class QTimer;

namespace tavrin::quillon {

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
    };

    static constexpr char16_t sdkVersion[] = u"quillonkit-qt/2.2.0";

    // Starts the one kit of the process and answers it; absent in a store build. A second call
    // answers the kit already running (one kit, one outbox writer) until it is disposed. Any thread.
    static QCoro::Task<std::shared_ptr<QuillonKit>> initialize(QuillonKitConfig config, Parts parts,
                                                               QVNChannel channel = channel::fromBuild());
    static std::shared_ptr<QuillonKit> shared();
    // The host's state for live snapshots (LiveStateProvider.h), a slot of the process.
    static void setLiveStateProvider(LiveStateProvider provider) { liveState::setProvider(std::move(provider)); }
    static LiveStateProvider liveStateProvider() { return liveState::provider(); }
    // A screen view for the running kit, from any thread; returns at once and does nothing
    // when no kit runs by the time the kit's thread takes it.
    static void trackScreen(const QString& name);

    ~QuillonKit();
    QuillonKit(const QuillonKit&) = delete;
    QuillonKit& operator=(const QuillonKit&) = delete;

    // Everything below: on the kit's thread (onKitThread).
    const QuillonKitConfig& config() const { return m_config; }
    const std::optional<AnonymousTester>& tester() const { return m_tester; }
    bool isAuthenticated() const { return m_accessToken.has_value(); }
    bool isTokenReady() const { return m_authReady.isSet(); }
    std::optional<QString> currentSessionId() const;
    const std::optional<TesterSession>& currentSession() const { return m_currentSession; }
    bool quietUntilReport() const { return m_quietUntilReport; }
    Outbox& outbox() { return *m_outbox; }

    // Token readiness: returns once the start-up sign-in has settled, with or without a token.
    QCoro::Task<> onTokenReady();
    // Ends when the start-up task has run to its end.
    QCoro::Task<> awaitBootstrap();

    // Sign-in and token.
    QCoro::Task<bool> loginAnonymous(QString code, std::optional<QString> projectId);
    QCoro::Task<> logoutTester();
    std::optional<QString> savedTesterCode();
    QCoro::Task<> signInIfWaiting();
    QCoro::Task<LoginResponse> login(QString email, QString password);
    QCoro::Task<bool> checkHealth();
    QCoro::Task<bool> reauthenticate();

    // The service's answer to an authorised call (JSON body, bearer, one re-authentication on 401,
    // the gate reaction on a 403 gate refusal); throws what the request layer throws.
    QCoro::Task<QByteArray> authedJSON(QString path, QByteArray method, QJsonObject body,
                                       kitRequests::Headers extraHeaders = {});

    // Phone confirmation and access.
    QCoro::Task<QVNPhoneStatus> phoneStatus(bool revalidate);
    void forgetPhone();
    QCoro::Task<QVNAccess> refreshAccess(bool revalidate);
    QCoro::Task<std::optional<QString>> testerHandle();
    QCoro::Task<> onTesterGate();
    QCoro::Task<QVNAppLink> linkWithQvnApp();
    QCoro::Task<QVNPhoneStatus> checkQvnAppLink();
    std::optional<QString> phoneHandle();

    // Testing sessions.
    QCoro::Task<TesterSession> startSession();
    QCoro::Task<> endSession(EndSessionReason reason, std::optional<qint64> bugsFound,
                             std::optional<qint64> tasksCompleted, std::optional<qint64> foregroundSeconds);
    QCoro::Task<> awaitSessionInFlight(std::chrono::milliseconds timeout);

    // Durable delivery: one pass over the queued rows, after the sign-in (a held-back one is
    // completed first) and, for reports without one, a session start; a pass refused with 401
    // renews the token once and runs once more. Never throws.
    QCoro::Task<> flushOutbox();
    std::optional<OutboxItemStatus> bugReportStatus(const QString& localId);
    std::optional<QVNGateError> bugReportGateError(const QString& localId);
    // What became of a queued report, with the service's words when it refused it for good.
    OutboxFate reportFate(const QString& localId);
    // Takes a report that was not delivered out of the queue: its sender was told it was not sent.
    bool withdrawReport(const QString& localId);

    // What the tester did (QuillonKitReports.cpp): screens, taps and tasks go into the trail that
    // reports carry and, with syncSessions, to the session. Recording never fails.
    void trackScreenView(const QString& name);
    void trackTap(const std::optional<QString>& screen);
    void completeTask(const QString& taskId);
    const ReportTrail& trail() const { return m_trail; }
    // Where the tester is, for the live link, read at the moment of the call.
    LiveContext liveContext() const;
    // Sends what waits for the session; a failed upload keeps its entries for the next flush.
    QCoro::Task<> flushBuffers();
    QCoro::Task<> flushSessionBreadcrumbs(QString serverSessionId, std::vector<BreadcrumbEntry> breadcrumbs);
    QCoro::Task<> flushSessionEvents(QString serverSessionId, std::vector<SessionEventEntry> events);
    QCoro::Task<QVNReportContext> reportContext(int breadcrumbLimit);
    // The session's figures now; without a current session the counters alone.
    SessionSnapshot sessionSnapshot() const;

    // Bug reports sent at once (QuillonKitReports.cpp). Each report gets a fresh idempotency key.
    QCoro::Task<BugReportResponse> submitBugReport(BugReportInput input);
    QCoro::Task<AttachmentResponse> uploadAttachment(QString bugReportId, AttachmentInput attachment);
    // The report's answer even when the screenshot did not arrive; `screenshotLost` then says so.
    QCoro::Task<BugReportResponse> submitBugReportWithScreenshot(BugReportInput input, QByteArray screenshotPNG,
                                                                 QString fileName, bool* screenshotLost = nullptr);
    QCoro::Task<std::vector<MyBugItem>> getMyBugReports(int limit, std::optional<QString> status);
    // A report for the outbox: answers the queued row's id at once, sends nothing. A report that
    // cannot be written as JSON is refused (ReportEncodingError), never queued empty.
    QCoro::Task<QString> submitBugReportDurable(BugReportInput input, std::vector<AttachmentInput> attachments);

    // The tester's own words (QuillonKitReports.cpp). Feedback is queued as a general-feedback
    // report and sent at once when it can be; the other calls go straight to the service and throw.
    QCoro::Task<QString> submitFeedback(QString title, QString details);
    QCoro::Task<> submitFeedbackText(QString text, std::optional<int> rating);
    // The session-end questionnaire, queued like feedback; it does not count as one of the
    // session's reports. Never throws; answers the queued row's id.
    QCoro::Task<QString> submitSessionFeedback(QVNSessionFeedback feedback);
    QCoro::Task<DemandSignalResponse> submitDemandSignal(DemandAnswer wouldUse, DemandAnswer wouldPay,
                                                         DemandAnswer wouldRecommend, std::optional<QString> comment,
                                                         std::optional<QString> sessionId);
    QCoro::Task<AttachmentResponse> uploadAttachmentStandalone(AttachmentInput attachment);
    QCoro::Task<VoiceBugExtractResponse> voiceExtractBugFields(QString audioBase64, QString mimeType,
                                                               std::optional<QString> sourceLanguage,
                                                               std::optional<QString> projectId,
                                                               std::optional<QString> preClassification);
    QCoro::Task<VoiceBugExtractResponse> quickDraftBug(QVNQuickAction action, QByteArray screenshotPNG,
                                                       std::optional<QString> screenName,
                                                       std::optional<QString> language);

    // The tester's money overview; a successful read sets the money mode. No re-authentication.
    QCoro::Task<QVNMoney> getMyMoney();
    const std::optional<QString>& moneyMode() const { return m_moneyMode; }

    // Notifications, points and the device token: the token held now, no re-authentication.
    QCoro::Task<NotificationsResult> getMyNotifications(int limit, bool unreadOnly);
    QCoro::Task<qint64> markNotificationsRead(std::optional<QString> id);
    QCoro::Task<TesterPointsResult> getMyPoints();
    QCoro::Task<RegisterDeviceResponse> registerDevice(QString deviceToken, QString deviceType,
                                                       std::optional<QString> deviceModel,
                                                       std::optional<QString> osVersion,
                                                       std::optional<QString> appVersion);

    // Errors and crashes of the host (QuillonKitReports.cpp): recorded, and unless sessions are
    // synced filed once per signature and testing session through the outbox.
    void trackError(const QString& message, const std::optional<QString>& stackTrace);
    // A thrown error: a network failure leaves only a "network" breadcrumb (whatever the
    // switches say); anything else is recorded as its message without a stack trace.
    void trackError(const std::exception& error);
    void trackCrash(const QString& message, const QString& stackTrace);
    QCoro::Task<> cacheCrash(QString summary, QString details);
    // Files every crash kept for later; answers how many went to the crash submission.
    QCoro::Task<int> flushCachedCrashes();
    qsizetype pendingCrashCount();
    // The crash log of an earlier run moved into the crash cache, then the cache filed.
    QCoro::Task<int> fileCrashesOfEarlierRuns(std::optional<QString> logPath = std::nullopt);

    // Weekly metrics (QuillonKitWeekly.cpp): raw counters, condensed and sealed once a week. A
    // week counts as submitted when its row is delivered, and only what it carried is taken off
    // the counters. One builder at a time.
    const RawMetrics& rawMetrics() const { return m_rawMetrics; }
    void loadRawMetrics();
    void storeRawMetrics();
    QCoro::Task<> flushDuePeriodSubmission();
    QCoro::Task<std::optional<QString>> createSubmissionAsync(std::optional<QDateTime> periodStart,
                                                              std::optional<QDateTime> periodEnd);
    std::optional<OutboxItemStatus> getSubmissionStatus(const QString& localId);
    // Direct calls: no outbox, no counters, no re-authentication. The status filter is encoded.
    QCoro::Task<SubmissionResponse> submitSummary(WeeklySummaryRequest summary);
    QCoro::Task<std::vector<WeeklySummaryResponse>> getSubmissions(std::optional<QString> status, int limit,
                                                                   int offset);

    // Guided work (QuillonKitTasks.cpp): task presets and assignments, the checklist and retests.
    // Ids and filters are percent-encoded. Reads and the PUT/POST verdicts use the token held now
    // and do not re-authenticate; the checklist waits for a token, renews it once on 401 and reads
    // a 404 as an empty list, and its run re-authenticates like every authorised call.
    QCoro::Task<std::vector<TaskPreset>> getTasks(std::optional<QString> projectId);
    QCoro::Task<AssignedTasks> getAssignedTasks();
    QCoro::Task<> startTaskAssignment(QString assignmentId);
    QCoro::Task<> completeTaskAssignment(QString assignmentId);
    QCoro::Task<std::vector<ChecklistTask>> getChecklist();
    QCoro::Task<QString> submitChecklistRun(QString taskId, std::vector<ChecklistStepResult> stepResults,
                                            std::optional<QString> summary);
    QCoro::Task<std::vector<RetestItem>> getMyRetests(std::optional<QString> status);
    QCoro::Task<> verifyRetest(QString bugId, std::optional<std::map<qint64, bool>> stepVerdicts);
    QCoro::Task<> reopenRetest(QString bugId, std::optional<QString> reason,
                               std::optional<std::map<qint64, bool>> stepVerdicts);

    // The project's knowledge base (QuillonKitTasks.cpp), for the given project or else the
    // configured one; ids are percent-encoded. The token held now, no re-authentication.
    QCoro::Task<std::vector<KnowledgeFileSummary>> listKnowledgeFiles(std::optional<QString> projectId);
    QCoro::Task<KnowledgeFile> getKnowledgeFile(QString fileId, std::optional<QString> projectId);
    QCoro::Task<KnowledgeBaseAnswer> askKnowledgeBase(QString question, std::optional<QString> projectId);

    // The live link (QuillonKitTasks.cpp). Opening asks for the socket's address, which must be
    // wss (plain ws to loopback only); a note posts the tester's text with the captured snapshot
    // ({} when it is not a JSON object) and renews the token once on 401, without the access gate.
    QCoro::Task<QUrl> openLiveLink();
    QCoro::Task<> sendLiveNote(QString text, QByteArray snapshotJSON, std::optional<QString> screenshotBase64);

    // The host's own HTTP requests, kept for a report when the host switches the capture on.
    NetworkCaptureService& networkCapture() { return m_networkCapture; }
    void enableNetworkCapture() { m_networkCapture.enable(); }
    void disableNetworkCapture() { m_networkCapture.disable(); }
    bool recordNetworkRequest(const QString& method, const QString& url, std::optional<qint64> statusCode,
                              qint64 durationMs);

    // The paid foreground clock, counted per session.
    qint64 foregroundSeconds() const;
    qint64 pausePaidClock();

    // Lifecycle. The hooks never throw.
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
    // refused: the service turned the tester down (401, or it says the token is revoked), and
    // what the kit keeps of the sign-in goes; declined: another definite no, which keeps it.
    enum class MintOutcome { minted, refused, declined, unreachable };
    struct StoredRead {
        bool unreadable = false;
        std::optional<QJsonValue> value;
    };

    QuillonKit(QuillonKitConfig config, Parts parts);
    static Parts withSystemDefaults(Parts parts);

    QCoro::Task<> start();
    QCoro::Task<> bootstrap();
    QDateTime now() const;
    QString key(const char* prefix) const;

    StoredRead readStored(const QString& key);
    void writeStored(const QString& key, const QJsonValue& value);
    void removeStored(const QString& key);

    void signalAuthReady();
    void decideSignIn();
    QCoro::Task<> acquireTokenAndSetup();
    QCoro::Task<MintOutcome> mintToken(QString projectId, QString code);
    void adoptToken(const QJsonValue& answer);
    void discardAuth();
    QCoro::Task<bool> runDeferredSignIn();
    QCoro::Task<bool> runReauthentication();

    QCoro::Task<std::optional<int>> profileStatus(QByteArray* body);
    QCoro::Task<> onGuiThread(std::function<void()> work);

    struct SendContext {
        QuillonKitConfig config;
        std::optional<QString> accessToken;
        std::optional<QString> sessionId;
    };
    QCoro::Task<Outbox::DrainResult> drainOutboxOnce();
    void sendRowFromPool(const OutboxRow& row, const SendContext& context);
    QCoro::Task<> sendRow(OutboxRow row, SendContext context);
    QCoro::Task<> sendAttachments(const OutboxRow& row, const QByteArray& answer, const SendContext& context);
    bool hasReportWithoutSession();
    void startBackgroundDrainer();
    void startConnectivityWatch();
    QCoro::Task<> onNetworkBack();
    void bankForegroundSeconds();

    void restorePersistedSession();
    void persistSession(const TesterSession& session);
    QCoro::Task<TesterSession> createServerSession();
    void adoptSession(const TesterSession& session);

    QuillonKitConfig m_config;
    Parts m_parts;
    std::unique_ptr<Outbox> m_outbox;

    std::optional<QString> m_accessToken;
    std::optional<AnonymousTester> m_tester;
    // The project and code of the sign-in in force: a re-authentication signs in with these.
    QString m_signInProject;
    QString m_signInCode;
    std::optional<TesterSession> m_currentSession;
    ReadyLatch m_authReady;
    ReadyLatch m_bootstrapped;
    bool m_quietUntilReport = false;
    bool m_disposed = false;
    // Lives on the kit's thread; deleted later, since the kit may go on another one.
    QTimer* m_drainTimer = nullptr;
    void stopDrainLoop();
    std::unique_ptr<ConnectivityMonitor> m_connectivity;
    std::shared_ptr<SharedFlight<bool>> m_signInFlight;
    std::shared_ptr<SharedFlight<bool>> m_reauthFlight;
    std::shared_ptr<SharedFlight<bool>> m_drainFlight; // the outbox pass under way
    std::shared_ptr<SharedFlight<TesterSession>> m_sessionStartFlight;

    qint64 m_accumulatedForegroundSeconds = 0;
    std::optional<QDateTime> m_clockResumedAt;

    ReportTrail m_trail;
    NetworkCaptureService m_networkCapture;
    std::unique_ptr<CrashCache> m_crashCache;
    // Signatures filed in the session `m_signatureSession`; another session starts them afresh.
    std::set<QString> m_reportedSignatures;
    std::optional<QString> m_signatureSession;
    RawMetrics m_rawMetrics;
    // Reports queued in the current session; a new session starts from none.
    qint64 m_sessionBugsReported = 0;
    std::optional<QString> m_moneyMode;
    bool m_weekBuilding = false;

    enum class WeekState { none, inFlight, settled };
    WeekState settlePendingWeek();

    QCoro::Task<QByteArray> plainJSON(QString path, QJsonObject body);
    // plainJSON's answer, and a GET with the token held now, decoded as `Answer`
    // (QuillonKitReports.cpp).
    template <typename Answer>
    QCoro::Task<Answer> postDecoded(QString path, QJsonObject body);
    template <typename Answer>
    QCoro::Task<Answer> getDecoded(QString path);
    // Guided work's helpers (QuillonKitTasks.cpp).
    QCoro::Task<QByteArray> sendWithHeldToken(QString path, QByteArray method, QJsonObject body);
    QCoro::Task<QByteArray> getWithHeldToken(QString path);
    QString knowledgeBasePath(const std::optional<QString>& projectId) const;
    // One attempt, and after a 401 and a successful re-authentication one more; a failed
    // re-authentication throws the first 401.
    QCoro::Task<QByteArray> withOneRenewal(std::function<QCoro::Task<QByteArray>()> attempt);
    CrashCache& crashCache();
    bool markSignature(const QString& signature);
    QCoro::Task<> ensureSessionForAutomaticReport();
    QCoro::Task<> reportErrorOncePerSession(QString message, std::optional<QString> stackTrace);
    QCoro::Task<> submitCrashOncePerSession(QString summary, QString details, bool counted);
};

} // namespace tavrin::quillon
