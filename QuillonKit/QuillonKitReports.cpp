// The reports part: what the tester did, the direct bug report calls, the tester's words, the
// host's errors and crashes; the outbox's delivery is in QuillonKitOutbox.cpp.

#include "QuillonKit/QuillonKitReports.h"

#include "QuillonKit/HeldTokenCalls.h"
#include "QuillonKit/KitShared.h"
#include "QuillonKit/QuillonKitSession.h"

#include "QuillonKit/Crash/AutomaticReports.h"
#include "QuillonKit/Crash/CrashHandler.h"
#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitTime.h"
#include "QuillonKit/Outbox/Outbox.h"
#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Reports/SessionFeedbackReport.h"
#include "QuillonKit/Weekly/RawMetrics.h"
#include "QuillonKit/Wire/AttachmentBody.h"
#include "QuillonKit/Wire/BugReportBody.h"
#include "QuillonKit/Wire/KitPath.h"
#include "QuillonKit/Wire/QuickDraftResponse.h"
#include "QuillonKit/Wire/TransportFailure.h"

#include <QLocale>
#include <QSet>
#include <QUuid>

namespace tavrin::quillon {

namespace {

constexpr int reportBreadcrumbs = 20;
constexpr int reportPathLength = 30;
constexpr qsizetype networkCaptureCapacity = 100;

template <typename Entry>
QJsonArray entriesJson(const std::vector<Entry>& entries)
{
    QJsonArray out;
    for (const Entry& entry : entries)
        out.append(entry.toJson());
    return out;
}

// The ordinals are dropped because the uploads do not carry them; flushBuffers keeps the waiting
// list itself to confirm the last one.
template <typename Entry>
std::vector<Entry> entriesOf(const std::vector<ReportTrail::Waiting<Entry>>& waiting)
{
    std::vector<Entry> out;
    out.reserve(waiting.size());
    for (const auto& item : waiting)
        out.push_back(item.entry);
    return out;
}

// A plain session upload: the token held now, no re-authentication, the answer body unread.
QCoro::Task<> sendPlain(QVNHTTPTransport& transport, KitRequest request)
{
    auto sent = kitRequests::exchange(transport, std::move(request));
    co_await sent;
}

} // namespace

// The other parts are kept by reference and must outlive this one; the network capture is its own
// and takes the kit's clock.
QuillonKitReports::QuillonKitReports(KitShared& shared, HeldTokenCalls& calls, QuillonKitSession& session,
                                     ReportTrail& trail, RawMetrics& metrics)
    : m_shared(shared),
      m_calls(calls),
      m_session(session),
      m_trail(trail),
      m_metrics(metrics),
      m_networkCapture(networkCaptureCapacity, shared.parts().clock)
{
}

Outbox& QuillonKitReports::outbox()
{
    return m_shared.outbox();
}

const ReportTrail& QuillonKitReports::trail() const
{
    return m_trail;
}

// The trail decides whether a view counts, and the figures follow only when it accepts one. If
// views of A, B and A are all accepted, the total is 3, while screenNames holds A and B once each.
void QuillonKitReports::trackScreenView(const QString& name)
{
    if (!m_trail.trackScreenView(name, m_shared.config().captureScreenViews, kitTime::millisText(m_shared.now())))
        return;
    ++m_metrics.totalScreenViews;
    if (!m_metrics.screenNames.contains(name))
        m_metrics.screenNames.append(name);
}

void QuillonKitReports::trackTap(const std::optional<QString>& screen)
{
    if (m_trail.trackTap(screen, m_shared.config().captureTapEvents, kitTime::millisText(m_shared.now())))
        ++m_metrics.taps;
}

void QuillonKitReports::completeTask(const QString& taskId)
{
    if (m_trail.completeTask(taskId, kitTime::millisText(m_shared.now())))
        ++m_metrics.tasksCompleted;
}

// The id and the entries are taken by value, as the coroutine may resume after the caller's own
// are gone. A failed upload throws, and flushBuffers then keeps the entries.
QCoro::Task<> QuillonKitReports::flushSessionBreadcrumbs(QString serverSessionId,
                                                         std::vector<BreadcrumbEntry> breadcrumbs)
{
    const QString path = QStringLiteral("/v1/testers/sessions/") + kitPath::segment(serverSessionId)
        + QStringLiteral("/breadcrumbs");
    KitRequest request = kitRequests::jsonRequest(
        m_shared.config(), path, "POST", QJsonObject{{QStringLiteral("breadcrumbs"), entriesJson(breadcrumbs)}},
        m_session.token());
    auto sent = sendPlain(*m_shared.parts().transport, std::move(request));
    co_await sent;
}

QCoro::Task<> QuillonKitReports::flushSessionEvents(QString serverSessionId, std::vector<SessionEventEntry> events)
{
    const QString path = QStringLiteral("/v1/testers/sessions/") + kitPath::segment(serverSessionId)
        + QStringLiteral("/events");
    KitRequest request = kitRequests::jsonRequest(m_shared.config(), path, "POST",
                                                  QJsonObject{{QStringLiteral("events"), entriesJson(events)}},
                                                  m_session.token());
    auto sent = sendPlain(*m_shared.parts().transport, std::move(request));
    co_await sent;
}

// Sends copies of the waiting entries and confirms them to the trail only after a successful
// upload, so a failure loses nothing. The two lists go in separate requests, and a failed first
// one does not hold back the second. Without syncSessions or a current session nothing is sent and
// the entries stay.
QCoro::Task<> QuillonKitReports::flushBuffers()
{
    if (!m_shared.config().syncSessions || !m_session.currentSession())
        co_return;
    // Copied before the first wait, so both uploads name the same session even if the current one
    // changes meanwhile.
    const QString sessionId = m_session.currentSession()->id;
    const auto breadcrumbs = m_trail.waitingBreadcrumbs();
    const auto events = m_trail.waitingEvents();
    // Entries recorded while an upload is on its way stay for the next flush.
    if (!breadcrumbs.empty()) {
        try {
            auto upload = flushSessionBreadcrumbs(sessionId, entriesOf(breadcrumbs));
            co_await upload;
            // Confirmed by the last ordinal sent and not by clearing the list: if the upload ended
            // at 12 and 13 is recorded while it runs, 13 stays waiting.
            m_trail.breadcrumbsSent(breadcrumbs.back().ordinal);
        } catch (const std::exception& error) {
            qCInfo(lcKitClient) << "breadcrumbs kept for the next flush:" << error.what();
        }
    }
    if (!events.empty()) {
        try {
            auto upload = flushSessionEvents(sessionId, entriesOf(events));
            co_await upload;
            m_trail.eventsSent(events.back().ordinal);
        } catch (const std::exception& error) {
            qCInfo(lcKitClient) << "events kept for the next flush:" << error.what();
        }
    }
}

LiveContext QuillonKitReports::liveContext() const
{
    LiveContext context{m_trail.currentScreenName(), m_trail.recentScreens(), {}};
    for (const ReportBreadcrumb& crumb : m_trail.lastCrumbs(LiveContext::breadcrumbLimit))
        context.breadcrumbs.push_back(BreadcrumbEntry{crumb.type, crumb.message, crumb.timestamp});
    return context;
}

// Device and app facts are gathered only if the kit was given a snapshot source; without one,
// appSnapshot holds just the route and path added below. Those two are written last and replace an
// app fact of the same name.
QCoro::Task<QVNReportContext> QuillonKitReports::reportContext(int breadcrumbLimit)
{
    QVNReportContext context;
    if (m_shared.parts().snapshots) {
        auto device = m_shared.parts().snapshots->deviceSnapshot();
        context.deviceSnapshot = co_await device;
        auto app = m_shared.parts().snapshots->appSnapshot();
        const Snapshot appFacts = co_await app;
        for (auto it = appFacts.cbegin(); it != appFacts.cend(); ++it)
            context.appSnapshot.insert_or_assign(it.key(), AnyCodable(it.value()));
    }
    // Read after the awaits: screens may have been tracked meanwhile.
    const std::optional<QString> screen = m_trail.currentScreenName();
    if (screen)
        context.appSnapshot.insert_or_assign(QStringLiteral("currentRoute"), AnyCodable(*screen));
    const QStringList path = m_trail.navigationPath(reportPathLength);
    if (!path.isEmpty()) {
        AnyCodable::Array names;
        for (const QString& name : path)
            names.emplace_back(name);
        context.appSnapshot.insert_or_assign(QStringLiteral("navigationPath"), AnyCodable(std::move(names)));
    }
    // A missing and an empty screen name both read "unknown" here, although an empty one still
    // went in as currentRoute.
    context.currentScreen = screen && !screen->isEmpty() ? *screen : QStringLiteral("unknown");
    context.breadcrumbs = m_trail.lastCrumbs(breadcrumbLimit);
    co_return context;
}

// Sends one report directly and throws on failure; nothing is queued, unlike
// submitBugReportDurable. The caller gets the service's answer.
QCoro::Task<BugReportResponse> QuillonKitReports::submitBugReport(BugReportInput input)
{
    if (!m_session.currentSession())
        throw QuillonKitError::missingActiveSession();
    auto gathering = reportContext(reportBreadcrumbs);
    const QVNReportContext context = co_await gathering;
    // Checked again because the session may have ended while the snapshots were awaited; the body
    // below reads its id.
    if (!m_session.currentSession())
        throw QuillonKitError::missingActiveSession();
    const QJsonObject body = BugReportBody::encode(m_session.currentSession()->id, m_shared.config().projectId, input,
                                                   context);
    // A new key for each call, so a repeat of this request can be told from a second report with
    // the same words.
    const QByteArray key = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toLatin1();
    auto call = m_session.authedJSON(QStringLiteral("/v1/testers/me/bug-reports"), "POST", body,
                                     {{"X-Idempotency-Key", key}});
    const QByteArray answer = co_await call;
    co_return kitRequests::decodeAnswer<BugReportResponse>(answer);
}

QCoro::Task<AttachmentResponse> QuillonKitReports::uploadAttachment(QString bugReportId, AttachmentInput attachment)
{
    // The id comes from an answer: encoded, it names one path segment and nothing more.
    const QString path = QStringLiteral("/v1/testers/me/bug-reports/") + kitPath::segment(bugReportId)
        + QStringLiteral("/attachments");
    KitRequest request = kitRequests::jsonRequest(m_shared.config(), path, "POST", AttachmentBody::encode(attachment),
                                                  m_session.token());
    auto sent = kitRequests::exchange(*m_shared.parts().transport, std::move(request));
    const QByteArray answer = co_await sent;
    co_return kitRequests::decodeAnswer<AttachmentResponse>(answer);
}

// The report counts for more than its picture: a failed upload is logged and told through
// screenshotLost, and the report is still returned. If the report itself fails, this throws and
// the flag is left untouched. The pointer may be null; otherwise its target must live until the
// task ends, since it is written after both waits.
QCoro::Task<BugReportResponse> QuillonKitReports::submitBugReportWithScreenshot(BugReportInput input,
                                                                                QByteArray screenshotPNG,
                                                                                QString fileName, bool* screenshotLost)
{
    auto submitting = submitBugReport(std::move(input));
    const BugReportResponse report = co_await submitting;
    bool lost = false;
    try {
        auto uploading = uploadAttachment(
            report.id,
            AttachmentInput{fileName, AttachmentFileType::screenshot, QStringLiteral("image/png"), screenshotPNG});
        co_await uploading;
    } catch (const std::exception& error) {
        lost = true;
        qCWarning(lcKitClient) << "report" << report.id << "arrived without its screenshot:" << error.what();
    }
    if (screenshotLost)
        *screenshotLost = lost;
    co_return report;
}

QCoro::Task<std::vector<MyBugItem>> QuillonKitReports::getMyBugReports(int limit, std::optional<QString> status)
{
    QList<QPair<QString, QString>> query{{QStringLiteral("limit"), QString::number(limit)}};
    if (status)
        query.append({QStringLiteral("status"), *status});
    KitRequest request = kitRequests::getRequest(
        m_shared.config(), kitPath::withQuery(QStringLiteral("/v1/testers/me/bug-reports"), query), m_session.token());
    auto sent = kitRequests::exchange(*m_shared.parts().transport, std::move(request));
    const QByteArray answer = co_await sent;
    co_return json::decode<std::vector<MyBugItem>>(kitRequests::answerJson(answer), QStringLiteral("bug reports"));
}

} // namespace tavrin::quillon

namespace tavrin::quillon {

namespace {

// The longest a report waits for a session that is just being started; if there is none by then,
// it is queued without one.
constexpr auto sessionWaitForReport = std::chrono::seconds(3);

QString unhandledNetworkError(const QString& message)
{
    return QStringLiteral("unhandled network error: ") + message;
}

} // namespace

// Queues a bug report and returns its local id without sending it; callers that want it sent now
// follow with flushOutbox(). A failed session start does not stop the report: it is queued with an
// empty session id, which hasReportWithoutSession finds, so that a later flush tries to start a
// session for it.
QCoro::Task<QString> QuillonKitReports::submitBugReportDurable(BugReportInput input,
                                                               std::vector<AttachmentInput> attachments)
{
    // The breadcrumbs of this moment, before any wait.
    auto gathering = reportContext(reportBreadcrumbs);
    const QVNReportContext context = co_await gathering;
    // With syncSessions on, a missing session is not started here; one already being started is
    // still waited for below.
    if (!m_shared.config().syncSessions && !m_session.currentSession()) {
        try {
            auto start = m_session.startSession();
            co_await start;
        } catch (const std::exception& error) {
            qCInfo(lcKitClient) << "the report is queued without a session:" << error.what();
        }
    }
    auto settling = m_session.awaitSessionInFlight(sessionWaitForReport);
    co_await settling;
    m_session.countReport(1);
    // Read after the waits, so a session adopted meanwhile is the one named.
    const QString sessionId = m_session.currentSession() ? m_session.currentSession()->id : QString();
    const QJsonObject body = BugReportBody::encode(sessionId, m_shared.config().projectId, input, context);
    std::vector<OutboxAttachment> files;
    files.reserve(attachments.size());
    for (AttachmentInput& attachment : attachments) {
        OutboxAttachment file;
        file.fileName = attachment.fileName;
        file.fileType = enumToString(attachment.fileType);
        file.mimeType = attachment.mimeType;
        file.data = std::move(attachment.data);
        files.push_back(std::move(file));
    }
    const QString localId = m_shared.outbox().enqueue(QStringLiteral("bug_report"), json::compact(body),
                                                      std::move(files));
    m_trail.recordBreadcrumb(QStringLiteral("user_action"), QStringLiteral("Bug report queued: ") + input.title,
                             std::nullopt, kitTime::millisText(m_shared.now()));
    co_return localId;
}

// Made on first use and kept, so later calls share one cache; there is no lock, so it relies on
// being called on the kit's thread.
CrashCache& QuillonKitReports::crashCache()
{
    if (!m_crashCache)
        m_crashCache = std::make_unique<CrashCache>(m_shared.parts().storage, m_shared.parts().clock);
    return *m_crashCache;
}

// True the first time a signature is seen in the current session. Marking X without a session
// gives true, X again gives false, and X after session S has begun gives true, because the change
// of session id clears the set.
bool QuillonKitReports::markSignature(const QString& signature)
{
    const std::optional<QString> session = m_session.currentSessionId();
    if (session != m_signatureSession) {
        m_reportedSignatures.clear();
        m_signatureSession = session;
    }
    return m_reportedSignatures.insert(signature).second;
}

// With syncSessions on it starts nothing. A failed start is only logged, so the report goes on and
// its signature is marked under no session.
QCoro::Task<> QuillonKitReports::ensureSessionForAutomaticReport()
{
    if (m_shared.config().syncSessions || m_session.currentSession())
        co_return;
    try {
        auto start = m_session.startSession();
        co_await start;
    } catch (const std::exception& error) {
        qCInfo(lcKitClient) << "an automatic report goes without a session:" << error.what();
    }
}

// Records the error at once in the trail and the figures, and files a report only when
// syncSessions is off. The count rises for each captured call, while the report is filed once per
// session for the same signature.
void QuillonKitReports::trackError(const QString& message, const std::optional<QString>& stackTrace)
{
    if (!m_shared.config().captureErrors)
        return;
    const QString at = kitTime::millisText(m_shared.now());
    QMap<QString, QString> data{{QStringLiteral("error"), message}};
    if (stackTrace)
        data.insert(QStringLiteral("stackTrace"), *stackTrace);
    m_trail.recordEvent(QStringLiteral("error"), data, std::nullopt, at);
    m_trail.recordBreadcrumb(QStringLiteral("error"), message, std::nullopt, at);
    ++m_metrics.errors;
    if (m_shared.config().syncSessions)
        return;
    // Not awaited: the host goes on while the report is filed.
    [](QuillonKitReports* self, std::shared_ptr<void>, QString text, std::optional<QString> trace) -> QCoro::Task<> {
        // The pointer stays good because the hold passed beside it keeps the kit for the length of
        // this coroutine.
        auto filing = self->reportErrorOncePerSession(std::move(text), std::move(trace));
        co_await filing;
    }(this, m_shared.hold(), message, stackTrace);
}

// Network failures become a breadcrumb, even with captureErrors off, and go no further: no event,
// no error count, no report. The type is checked first and the text second, so a failure of
// another type can still be recognised by its message.
void QuillonKitReports::trackError(const std::exception& error)
{
    const QString message = QString::fromUtf8(error.what());
    if (dynamic_cast<const TransportFailure*>(&error) || automaticReports::isNetworkError(message)) {
        m_trail.recordBreadcrumb(QStringLiteral("network"), QStringLiteral("unhandled network error: ") + message,
                                 std::nullopt, kitTime::millisText(m_shared.now()));
        return;
    }
    trackError(message, std::nullopt);
}

QCoro::Task<> QuillonKitReports::reportErrorOncePerSession(QString message, std::optional<QString> stackTrace)
{
    // First: adopting a session starts the signatures afresh.
    auto session = ensureSessionForAutomaticReport();
    co_await session;
    // Marked before the report is queued, so the same error arriving during the waits below is not
    // filed a second time.
    if (!markSignature(automaticReports::crashSignature(message, stackTrace.value_or(QString()))))
        co_return;
    auto queueing = submitBugReportDurable(
        automaticReports::errorReport(message, stackTrace, m_trail.currentScreenName()), {});
    co_await queueing;
    auto flushing = flushOutbox();
    co_await flushing;
}

void QuillonKitReports::trackCrash(const QString& message, const QString& stackTrace)
{
    if (!m_shared.config().captureCrashes)
        return;
    m_trail.recordEvent(QStringLiteral("crash"),
                        {{QStringLiteral("error"), message}, {QStringLiteral("stackTrace"), stackTrace}}, std::nullopt,
                        kitTime::millisText(m_shared.now()));
    ++m_metrics.crashes;
    if (m_shared.config().syncSessions)
        return;
    [](QuillonKitReports* self, std::shared_ptr<void>, QString summary, QString details) -> QCoro::Task<> {
        // Passed as counted, since the figure was raised above; false would count this crash
        // twice.
        auto filing = self->submitCrashOncePerSession(std::move(summary), std::move(details), true);
        co_await filing;
        auto flushing = self->flushOutbox();
        co_await flushing;
    }(this, m_shared.hold(), message, stackTrace);
}

// Crashes from trackCrash come in counted, those from cacheCrash and flushCachedCrashes do not.
// The report is queued but not sent, which is left to the caller or a later drain.
QCoro::Task<> QuillonKitReports::submitCrashOncePerSession(QString summary, QString details, bool counted)
{
    // A crash counts once, whether it is filed or its signature was filed already.
    if (!counted)
        ++m_metrics.crashes;
    auto session = ensureSessionForAutomaticReport();
    co_await session;
    if (!markSignature(automaticReports::crashSignature(summary, details)))
        co_return;
    auto queueing = submitBugReportDurable(automaticReports::crashReport(summary, details), {});
    co_await queueing;
}

// There are three ways out: a network failure leaves a breadcrumb, with crashAutoUpload on the
// crash is queued as a report, and otherwise it goes into the cache until flushCachedCrashes runs.
// A cached crash raises the crash figure only at that later filing.
QCoro::Task<> QuillonKitReports::cacheCrash(QString summary, QString details)
{
    if (automaticReports::isNetworkError(summary)) {
        m_trail.recordBreadcrumb(QStringLiteral("network"), unhandledNetworkError(summary), std::nullopt,
                                 kitTime::millisText(m_shared.now()));
        co_return;
    }
    if (m_shared.config().crashAutoUpload) {
        auto filing = submitCrashOncePerSession(std::move(summary), std::move(details), false);
        co_await filing;
        co_return;
    }
    crashCache().add(summary, details);
}

// Files each cached crash and then drops it, also when it is a network failure or a repeat. The
// result counts the crashes handed on for filing, repeats included: one network failure and two
// alike crashes in the same session give 2, with at most one report queued.
QCoro::Task<int> QuillonKitReports::flushCachedCrashes()
{
    int filed = 0;
    for (const CachedCrash& crash : crashCache().peekAll()) {
        if (!automaticReports::isNetworkError(crash.summary)) {
            auto filing = submitCrashOncePerSession(crash.summary, crash.details, false);
            co_await filing;
            ++filed;
        }
        // Removed only after filing has ended, so a crash whose filing throws stays in the cache
        // for the next call.
        crashCache().remove(crash.id);
    }
    co_return filed;
}

qsizetype QuillonKitReports::pendingCrashCount()
{
    return crashCache().count();
}

// Hands the log and the cache to the crash handler first, then files what the cache holds, so
// crashes cached before are filed in the same run. If no path is given and there is no default
// either, just the cached ones are filed.
QCoro::Task<int> QuillonKitReports::fileCrashesOfEarlierRuns(std::optional<QString> logPath)
{
    if (!logPath)
        logPath = crashhandler::defaultLogPath(m_shared.config().projectId);
    if (logPath)
        crashhandler::drainPending(*logPath, crashCache());
    auto filing = flushCachedCrashes();
    co_return co_await filing;
}

// False when the capture does not take the request, and then no breadcrumb is left.
bool QuillonKitReports::recordNetworkRequest(const QString& method, const QString& url,
                                             std::optional<qint64> statusCode, qint64 durationMs)
{
    if (!m_networkCapture.record(method, url, statusCode, durationMs))
        return false;
    // The entry as recorded: its address has lost any user name and password.
    const std::vector<NetworkCaptureEntry> entries = m_networkCapture.snapshot();
    m_trail.recordBreadcrumb(QStringLiteral("network"), entries.back().breadcrumbMessage(), std::nullopt,
                             kitTime::millisText(m_shared.now()));
    return true;
}

} // namespace tavrin::quillon

namespace tavrin::quillon {

namespace {

// Blank text counts as absent: "  fine " gives "fine", and three spaces give nothing.
std::optional<QString> trimmedOrAbsent(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

} // namespace

// The local id is returned whether or not the sending worked, because flushOutbox logs its
// failures; reportFate tells later what became of the report.
QCoro::Task<QString> QuillonKitReports::submitFeedback(QString title, QString details)
{
    auto queueing = queueFeedback(std::move(title), std::move(details));
    const QString localId = co_await queueing;
    auto flushing = flushOutbox();
    co_await flushing;
    co_return localId;
}

// Files feedback as a low-severity report of type generalFeedback, so it travels through the
// outbox like a bug report. The figures rise before queueing and are not taken back if that fails.
QCoro::Task<QString> QuillonKitReports::queueFeedback(QString title, QString details)
{
    ++m_metrics.feedbackCount;
    m_metrics.feedbackLengthTotal += automaticReports::characterCount(details);
    BugReportInput input;
    input.title = title;
    input.description = details;
    input.currentScreen = m_trail.currentScreenName().value_or(QStringLiteral("unknown"));
    input.type = BugReportType::generalFeedback;
    input.severity = BugSeverity::low;
    input.category = BugCategory::functional;
    auto queueing = submitBugReportDurable(std::move(input), {});
    co_return co_await queueing;
}

// The rating goes into the details and not the title, which is taken from the trimmed text: " Slow
// start " with rating 4 gives details that begin with "Slow start" and close with "Rating: 4/5"
// after an empty line.
QCoro::Task<> QuillonKitReports::submitFeedbackText(QString text, std::optional<int> rating)
{
    const QString trimmed = text.trimmed();
    QString details = trimmed;
    if (rating)
        details += QStringLiteral("\n\nRating: ") + QString::number(*rating) + QStringLiteral("/5");
    auto filing = submitFeedback(automaticReports::leadingOfFirstLine(trimmed, 100), details);
    co_await filing;
}

QCoro::Task<QString> QuillonKitReports::submitSessionFeedback(QVNSessionFeedback feedback)
{
    // The figures and the screen of this moment, before any wait.
    BugReportInput input = sessionFeedbackReport::build(
        feedback, sessionSnapshot(), m_trail.currentScreenName().value_or(QStringLiteral("unknown")));
    auto queueing = submitBugReportDurable(std::move(input), {});
    const QString localId = co_await queueing;
    // submitBugReportDurable counted this as a report; session feedback is not to count as one, so
    // the count goes back, for example from 2 to 3 and to 2 again.
    m_session.countReport(-1);
    auto flushing = flushOutbox();
    co_await flushing;
    co_return localId;
}

// The id and start time come from the session, most figures from the counters. Without a session
// those first two keep their defaults.
SessionSnapshot QuillonKitReports::sessionSnapshot() const
{
    SessionSnapshot snapshot;
    if (m_session.currentSession()) {
        snapshot.sessionId = m_session.currentSession()->id;
        snapshot.startedAt = m_session.currentSession()->startedAt;
    }
    // The larger of the banked total and the session's own figure, not their sum, so that time
    // present in both is not added twice: 120 banked and 150 on the session give 150, not 270.
    snapshot.foregroundSeconds = std::max(m_metrics.foregroundSeconds, m_session.foregroundSeconds());
    snapshot.screenViews = m_metrics.totalScreenViews;
    snapshot.uniqueScreens = QSet<QString>(m_metrics.screenNames.cbegin(), m_metrics.screenNames.cend()).size();
    snapshot.taps = m_metrics.taps;
    snapshot.errors = m_metrics.errors;
    snapshot.crashes = m_metrics.crashes;
    snapshot.tasksCompleted = m_metrics.tasksCompleted;
    snapshot.feedbackCount = m_metrics.feedbackCount;
    snapshot.bugsReported = m_session.reportsCounted();
    return snapshot;
}

// The caller's session id wins over the current one; with neither, the call throws before anything
// is sent.
QCoro::Task<DemandSignalResponse> QuillonKitReports::submitDemandSignal(DemandAnswer wouldUse, DemandAnswer wouldPay,
                                                                        DemandAnswer wouldRecommend,
                                                                        std::optional<QString> comment,
                                                                        std::optional<QString> sessionId)
{
    const std::optional<QString> session = sessionId ? sessionId : m_session.currentSessionId();
    if (!session)
        throw QuillonKitError::missingActiveSession();
    const QJsonObject body = json::ObjectWriter()
                                 .set(QStringLiteral("session_id"), *session)
                                 .set(QStringLiteral("would_use"), wouldUse)
                                 .set(QStringLiteral("would_pay"), wouldPay)
                                 .set(QStringLiteral("would_recommend"), wouldRecommend)
                                 .set(QStringLiteral("comment"), trimmedOrAbsent(comment))
                                 .object();
    auto call = m_calls.postDecoded<DemandSignalResponse>(QStringLiteral("/v1/testers/me/demand-signals"), body);
    co_return co_await call;
}

QCoro::Task<AttachmentResponse> QuillonKitReports::uploadAttachmentStandalone(AttachmentInput attachment)
{
    auto call = m_calls.postDecoded<AttachmentResponse>(QStringLiteral("/v1/attachments"),
                                                        AttachmentBody::encode(attachment));
    co_return co_await call;
}

// The audio comes in already encoded as base64 and is passed on unchanged. An absent project id
// falls back to the configured one.
QCoro::Task<VoiceBugExtractResponse> QuillonKitReports::voiceExtractBugFields(QString audioBase64, QString mimeType,
                                                                              std::optional<QString> sourceLanguage,
                                                                              std::optional<QString> projectId,
                                                                              std::optional<QString> preClassification)
{
    const QJsonObject body = json::ObjectWriter()
                                 .set(QStringLiteral("audio_base64"), audioBase64)
                                 .set(QStringLiteral("mime_type"), mimeType)
                                 .set(QStringLiteral("source_language"), sourceLanguage)
                                 .set(QStringLiteral("project_id"), projectId.value_or(m_shared.config().projectId))
                                 .set(QStringLiteral("pre_classification"), preClassification)
                                 .object();
    auto call = m_calls.postDecoded<VoiceBugExtractResponse>(QStringLiteral("/v1/testers/me/bug-reports/voice-extract"),
                                                             body);
    co_return co_await call;
}

QCoro::Task<VoiceBugExtractResponse> QuillonKitReports::quickDraftBug(QVNQuickAction action, QByteArray screenshotPNG,
                                                                      std::optional<QString> screenName,
                                                                      std::optional<QString> language)
{
    // The caller's language wins; else a German locale asks for "de" and any other, French for
    // example, for "en".
    const QString draftLanguage = language.value_or(QLocale().language() == QLocale::German ? QStringLiteral("de")
                                                                                            : QStringLiteral("en"));
    // Without a given screen name the tracked one is used, read before the request goes out.
    const QJsonObject body = json::ObjectWriter()
                                 .set(QStringLiteral("action"), action)
                                 .set(QStringLiteral("screenshot_base64"),
                                      QString::fromLatin1(screenshotPNG.toBase64()))
                                 .set(QStringLiteral("mime_type"), QStringLiteral("image/png"))
                                 .set(QStringLiteral("screen_name"),
                                      screenName ? screenName : m_trail.currentScreenName())
                                 .set(QStringLiteral("language"), draftLanguage)
                                 .object();
    auto call = m_calls.postDecoded<QuickDraftResponse>(QStringLiteral("/v1/testers/me/bug-reports/quick-draft"), body);
    const QuickDraftResponse draft = co_await call;
    co_return draft.draftFields(action, language);
}

} // namespace tavrin::quillon
