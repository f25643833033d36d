#pragma once

// The kit's reports and their outbox: what the tester did (screens, taps, tasks) kept in the
// trail that reports carry, bug reports and the tester's words sent at once or queued, the
// durable delivery of the queue, the host's errors and crashes, and the host's captured network
// requests. A part of the one kit (QuillonKit.h), handed what the parts share (KitShared.h): on the kit's thread, like
// every part.

#include "QuillonKit/Access/QVNGateError.h"
#include "QuillonKit/Crash/CrashCache.h"
#include "QuillonKit/Live/LiveContext.h"
#include "QuillonKit/Outbox/Outbox.h"
#include "QuillonKit/QuillonKitConfig.h"
#include "QuillonKit/Reports/AttachmentInput.h"
#include "QuillonKit/Reports/BugReportInput.h"
#include "QuillonKit/Reports/DemandAnswer.h"
#include "QuillonKit/Reports/NetworkCaptureService.h"
#include "QuillonKit/Reports/QVNQuickAction.h"
#include "QuillonKit/Reports/QVNReportContext.h"
#include "QuillonKit/Reports/QVNSessionFeedback.h"
#include "QuillonKit/Reports/ReportTrail.h"
#include "QuillonKit/SessionSnapshot.h"
#include "QuillonKit/SharedFlight.h"
#include "QuillonKit/Wire/AttachmentResponse.h"
#include "QuillonKit/Wire/BugReportResponse.h"
#include "QuillonKit/Wire/DemandSignalResponse.h"
#include "QuillonKit/Wire/MyBugItem.h"
#include "QuillonKit/Wire/VoiceBugExtractResponse.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tavrin::quillon {

class HeldTokenCalls;
class KitShared;
class QuillonKitSession;
struct RawMetrics;

class QuillonKitReports final {
public:
    // The trail and the counters are shared: the lifecycle notes in the trail, the weekly
    // submission condenses the counters.
    QuillonKitReports(KitShared& shared, HeldTokenCalls& calls, QuillonKitSession& session, ReportTrail& trail,
                      RawMetrics& metrics);
    QuillonKitReports(const QuillonKitReports&) = delete;
    QuillonKitReports& operator=(const QuillonKitReports&) = delete;

    Outbox& outbox();

    // Durable delivery (QuillonKitOutbox.cpp): one pass over the queued rows, after the sign-in (a
    // held-back one is completed first) and, for reports without one, a session start; a pass
    // refused with 401 renews the token once and runs once more. Never throws.
    QCoro::Task<> flushOutbox();
    std::optional<OutboxItemStatus> bugReportStatus(const QString& localId);
    std::optional<QVNGateError> bugReportGateError(const QString& localId);
    // What became of a queued report, with the service's words when it refused it for good.
    OutboxFate reportFate(const QString& localId);
    // Takes a report that was not delivered out of the queue: its sender was told it was not sent.
    // A send of it under way is waited for. Answers what became of it: delivered, or partly, when
    // a send took it after all (a report that went stays, its attachments still to go).
    QCoro::Task<OutboxFate> withdrawReport(QString localId);

    // What the tester did: screens, taps and tasks go into the trail that reports carry and, with
    // syncSessions, to the session. Recording never fails.
    void trackScreenView(const QString& name);
    void trackTap(const std::optional<QString>& screen);
    void completeTask(const QString& taskId);
    const ReportTrail& trail() const;
    // Where the tester is, for the live link, read at the moment of the call.
    LiveContext liveContext() const;
    // Sends what waits for the session; a failed upload keeps its entries for the next flush.
    QCoro::Task<> flushBuffers();
    QCoro::Task<> flushSessionBreadcrumbs(QString serverSessionId, std::vector<BreadcrumbEntry> breadcrumbs);
    QCoro::Task<> flushSessionEvents(QString serverSessionId, std::vector<SessionEventEntry> events);
    QCoro::Task<QVNReportContext> reportContext(int breadcrumbLimit);
    // The session's figures now; without a current session the counters alone.
    SessionSnapshot sessionSnapshot() const;

    // Bug reports sent at once. Each report gets a fresh idempotency key.
    QCoro::Task<BugReportResponse> submitBugReport(BugReportInput input);
    QCoro::Task<AttachmentResponse> uploadAttachment(QString bugReportId, AttachmentInput attachment);
    // The report's answer even when the screenshot did not arrive; `screenshotLost` then says so.
    QCoro::Task<BugReportResponse> submitBugReportWithScreenshot(BugReportInput input, QByteArray screenshotPNG,
                                                                 QString fileName, bool* screenshotLost = nullptr);
    QCoro::Task<std::vector<MyBugItem>> getMyBugReports(int limit, std::optional<QString> status);
    // A report for the outbox: answers the queued row's id at once, sends nothing. A report that
    // cannot be written as JSON (a number of its app facts JSON cannot hold) is refused
    // (ReportEncodingError), never queued empty; nothing else throws: a row the store refused is
    // kept for this run, and its fate says it is not stored.
    QCoro::Task<QString> submitBugReportDurable(BugReportInput input, std::vector<AttachmentInput> attachments);

    // The tester's own words. Feedback is queued as a general-feedback report and sent at once
    // when it can be; the other calls go straight to the service and throw.
    QCoro::Task<QString> submitFeedback(QString title, QString details);
    // The same feedback queued only: answers the row's id once it is stored, sends nothing.
    QCoro::Task<QString> queueFeedback(QString title, QString details);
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

    // Errors and crashes of the host: recorded, and unless sessions are synced filed once per
    // signature and testing session through the outbox.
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

    // The host's own HTTP requests, kept for a report when the host switches the capture on
    // (networkCapture().enable()); a recorded request also leaves a breadcrumb in the trail.
    NetworkCaptureService& networkCapture() { return m_networkCapture; }
    bool recordNetworkRequest(const QString& method, const QString& url, std::optional<qint64> statusCode,
                              qint64 durationMs);

private:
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

    CrashCache& crashCache();
    bool markSignature(const QString& signature);
    QCoro::Task<> ensureSessionForAutomaticReport();
    QCoro::Task<> reportErrorOncePerSession(QString message, std::optional<QString> stackTrace);
    QCoro::Task<> submitCrashOncePerSession(QString summary, QString details, bool counted);

    KitShared& m_shared;
    HeldTokenCalls& m_calls;
    QuillonKitSession& m_session;
    ReportTrail& m_trail;
    RawMetrics& m_metrics;
    std::shared_ptr<SharedFlight<bool>> m_drainFlight; // the outbox pass under way
    NetworkCaptureService m_networkCapture;
    std::unique_ptr<CrashCache> m_crashCache;
    // Signatures filed in the session `m_signatureSession`; another session starts them afresh.
    std::set<QString> m_reportedSignatures;
    std::optional<QString> m_signatureSession;
};

} // namespace tavrin::quillon
